#pragma once

#include <cstdint>
#include <source_location>
#include <string_view>

namespace rt {

// A size or place a caller gave for what is to be made (a text's length, a list's entries):
// `n` itself when it is under `limit`, else an error naming `what`, before any memory is taken.
int32_t checkSize(int32_t n, int32_t limit, std::string_view what,
                  std::source_location where = std::source_location::current());

}  // namespace rt
