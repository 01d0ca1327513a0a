#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rt {

// The whole content of the file at `path`; none when it cannot be opened or read. The bytes are
// read in large pieces straight after one another into storage sized once, without first
// clearing it.
std::optional<std::vector<uint8_t>> readFileBytes(const std::string& path);

}  // namespace rt
