#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "runtime/Bytes.h"
#include "runtime/Ref.h"

namespace platform {

// The named byte blocks compiled into the program (made at build time by tools/assetgen). Names
// are unique and compared exactly.
class ResourceTable {
public:
    struct Entry {
        const char* name;
        const char* data;
        size_t size;
    };

    static std::span<const Entry> entries();
    // A new byte buffer holding a copy of the entry's bytes; null when no entry has the name.
    static rt::Ref<rt::Bytes> get(std::string_view name);
    // The entry's bytes where the program holds them, for its whole run; empty when no entry has
    // the name.
    static std::span<const uint8_t> find(std::string_view name);
};

}  // namespace platform
