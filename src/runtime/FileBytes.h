#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace rt {

// The whole content of the file at `path`; none when it cannot be opened or read. The bytes are
// read in large pieces straight after one another into storage sized once, without first
// clearing it.
std::optional<std::vector<uint8_t>> readFileBytes(const std::string& path);

// Writes `bytes` to a temporary file beside `path` (its name and `temporarySuffix`), flushed to
// the disk, and renames it over `path`: a reader finds the old file or the new one whole, and a
// failed write leaves the old file and no temporary one. The error when it fails, else none.
std::error_code writeFileReplacing(const std::string& path, std::string_view bytes,
                                   const std::string& temporarySuffix = ".tmp");

}  // namespace rt
