#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/Bytes.h"

// One member of a zip package, its data already inflated.
struct ZipEntry {
    std::string fileName;
    int64_t fileSize = 0;
    bool compressed = false;
    int64_t dataSize = 0;
    rt::Ref<rt::Bytes> data;
    std::optional<uint32_t> crc32;
};
