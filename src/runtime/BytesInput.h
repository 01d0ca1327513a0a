#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "runtime/Bytes.h"

namespace rt {

// A little-endian reader over a byte buffer. Every read first checks that its bytes are there
// and otherwise raises an error naming what was wanted, the position and the end, so that no read
// (and no allocation sized by the data) goes past the buffer.
class BytesInput : public Object {
    RT_CLASS(BytesInput);

public:
    // Reads `length` bytes from `position` (both clamped to the buffer; a negative length: to
    // the end).
    explicit BytesInput(Ref<Bytes> bytes, int32_t position = 0, int32_t length = -1);

    int32_t get_position() const { return position_ - start_; }
    int32_t get_length() const { return end_ - start_; }
    int32_t bytesLeft() const { return end_ - position_; }

    int32_t readByte();
    int32_t readInt16();
    int32_t readUInt16();
    int32_t readInt32();
    // `count` bytes as text (as stored: UTF-8).
    std::string readString(int32_t count);
    // The bytes up to the next `end` byte, which is consumed and not kept.
    std::string readUntil(int32_t end);
    // Raises the end-of-data error unless `count` more bytes are there.
    void require(int32_t count) const;
    // The bytes not read yet, for readers that consume a stream of unknown length (then `skip`).
    std::span<const uint8_t> rest() const;
    void skip(int32_t count);

private:
    Ref<Bytes> bytes_;
    int32_t start_ = 0, position_ = 0, end_ = 0;
};

}  // namespace rt
