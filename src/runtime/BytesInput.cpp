/*
 * Reads little-endian numbers and text from a window of a shared byte buffer and exposes the
 * reader to scripts. The constructor fixes the window, and each read calls require before it
 * touches the data or moves position_, so a refused read leaves the position where it was.
 */
#include "runtime/BytesInput.h"

#include <algorithm>

#include "runtime/Error.h"

namespace rt {

BytesInput::BytesInput(Ref<Bytes> bytes, int32_t position, int32_t length) : bytes_(std::move(bytes)) {
    const int32_t size = deref(bytes_).get_length();
    start_ = position_ = std::clamp(position, 0, size);
    // Comparing with the room left avoids overflow in start_ + length. With 10 bytes, position 8
    // and length 5, the window ends at 8 + min(5, 2) = 10.
    end_ = length < 0 ? size : start_ + std::min(length, size - start_);
}

void BytesInput::require(int32_t count) const {
    if (count < 0 || count > bytesLeft())
        throw Error(Value("Unexpected end of data: " + std::to_string(count) + " bytes wanted at position " +
                          std::to_string(get_position()) + " of " + std::to_string(get_length())));
}

std::span<const uint8_t> BytesInput::rest() const {
    return std::span<const uint8_t>(bytes_->data).subspan(size_t(position_), size_t(bytesLeft()));
}

void BytesInput::skip(int32_t count) {
    require(count);
    position_ += count;
}

int32_t BytesInput::readByte() {
    require(1);
    return bytes_->data[size_t(position_++)];
}

int32_t BytesInput::readUInt16() {
    require(2);
    const uint8_t* p = bytes_->data.data() + position_;
    position_ += 2;
    return p[0] | p[1] << 8;
}

// Narrowing to 16 bits restores the sign: bytes FE FF read as 65534 and become -2.
int32_t BytesInput::readInt16() { return int16_t(uint16_t(readUInt16())); }

int32_t BytesInput::readInt32() {
    require(4);
    const uint8_t* p = bytes_->data.data() + position_;
    position_ += 4;
    // Widening to unsigned first keeps a top byte of 0x80 or more from being shifted into an int's
    // sign bit.
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

std::string BytesInput::readString(int32_t count) {
    require(count);
    const auto from = bytes_->data.begin() + position_;
    position_ += count;
    return std::string(from, from + count);
}

std::string BytesInput::readUntil(int32_t end) {
    const auto from = bytes_->data.begin() + position_, last = bytes_->data.begin() + end_;
    const auto found = std::find(from, last, uint8_t(end));
    // Asking for one byte more than is left makes require throw, so the code below runs only when
    // the end byte was found.
    if (found == last) require(int32_t(last - from) + 1);
    std::string text(from, found);
    position_ += int32_t(found - from) + 1;
    return text;
}

RT_REFLECT(BytesInput, "haxe.io.BytesInput", Object) {
    r.construct([](Args a) { return make<BytesInput>(Ref<Bytes>(a.object<Bytes>(0)), a.integer(1), a.integer(2, -1)); });
    r.property("position", &BytesInput::get_position);
    r.property("length", &BytesInput::get_length);
    r.method("readByte", &BytesInput::readByte);
    r.method("readInt16", &BytesInput::readInt16);
    r.method("readUInt16", &BytesInput::readUInt16);
    r.method("readInt32", &BytesInput::readInt32);
    r.method("readString", &BytesInput::readString);
    r.method("readUntil", &BytesInput::readUntil);
}

}  // namespace rt
