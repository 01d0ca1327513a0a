#pragma once

#include <cstdint>
#include <vector>

#include "runtime/Object.h"

namespace rt {

// A block of raw bytes.
class Bytes final : public Object {
public:
    Bytes() = default;
    explicit Bytes(std::vector<uint8_t> data) : data(std::move(data)) {}

    std::vector<uint8_t> data;
};

}  // namespace rt
