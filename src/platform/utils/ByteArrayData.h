#pragma once

#include "runtime/Bytes.h"

namespace platform {

// The display list's byte array: a byte buffer with a read position.
class ByteArrayData : public rt::Bytes {
    RT_CLASS(ByteArrayData);

public:
    explicit ByteArrayData(size_t length = 0) : Bytes(std::vector<uint8_t>(length)) {}

    // Takes `bytes` as the whole content and rewinds.
    void fromBytes(const rt::Bytes& bytes);
    // Reads `length` bytes from the position as UTF-8 text (fewer at the end) and moves past them.
    std::string readUTFBytes(int32_t length);

    int32_t position = 0;
};

}  // namespace platform
