#pragma once

#include <cstdint>
#include <vector>

#include "runtime/Reflect.h"

namespace rt {

// A block of raw bytes: the runtime's byte buffer.
class Bytes : public Object {
    RT_CLASS(Bytes);

public:
    Bytes() = default;
    explicit Bytes(std::vector<uint8_t> data) : data(std::move(data)) {}

    int32_t get_length() const { return int32_t(data.size()); }
    // The bytes as UTF-8 text.
    std::string toString() const { return std::string(data.begin(), data.end()); }

    std::vector<uint8_t> data;
};

}  // namespace rt
