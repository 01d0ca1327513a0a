#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "runtime/Reflect.h"
#include "runtime/ScriptMemory.h"

namespace rt {

// A block of raw bytes: the runtime's byte buffer.
class Bytes : public Object {
    RT_CLASS(Bytes);

public:
    // The most bytes a script can ask a new block for: 64 MiB, past any file the game reads.
    static constexpr int32_t kMaxLength = 1 << 26;
    // The length a script asked for, 0 for a negative one; past kMaxLength a script error
    // naming `what`, or past the scripts' memory bound its error, before any memory is taken.
    static size_t checkedLength(int32_t length, std::string_view what);

    Bytes() = default;
    explicit Bytes(std::vector<uint8_t> data) : data(std::move(data)) {}

    // Holds `bytes` from now on.
    void assign(std::vector<uint8_t> bytes) { data = std::move(bytes); }
    int32_t get_length() const { return int32_t(data.size()); }
    // The bytes as UTF-8 text.
    std::string toString() const { return std::string(data.begin(), data.end()); }

    std::vector<uint8_t> data;
};

}  // namespace rt
