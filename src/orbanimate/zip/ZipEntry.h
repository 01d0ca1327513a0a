#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/Array.h"
#include "runtime/Bytes.h"

// One member of a zip package: its local header and its data, still DEFLATE-compressed while
// `compressed` is set.
struct ZipEntry {
    std::string fileName;
    int64_t fileSize = 0;
    // Modification time, milliseconds since the epoch (read as local time).
    double fileTime = 0;
    bool compressed = false;
    int64_t dataSize = 0;
    rt::Ref<rt::Bytes> data;
    std::optional<uint32_t> crc32;
    // Records: {"tag", "bytes"} for a field as stored, {"name", "crc"} for a Unicode path, and
    // {"utf8": true} marking a UTF-8 name.
    rt::Ref<rt::Array> extraFields = rt::make<rt::Array>();
};
