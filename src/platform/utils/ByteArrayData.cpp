/*
 * Copies or reads bytes through a cursor that every read leaves inside the buffer or at its end.
 */
#include "platform/utils/ByteArrayData.h"

#include <algorithm>

namespace platform {

void ByteArrayData::fromBytes(const rt::Bytes& bytes) {
    data = bytes.data;
    position = 0;
}

std::string ByteArrayData::readUTFBytes(int32_t length) {
    // Clamping keeps both iterators in range: with 10 bytes, position 8 and length 5, it reads 2
    // and leaves position 10. A negative length reads nothing.
    const size_t start = std::min(size_t(std::max(position, 0)), data.size());
    const size_t count = std::min(size_t(std::max(length, 0)), data.size() - start);
    position = int32_t(start + count);
    return std::string(data.begin() + long(start), data.begin() + long(start + count));
}

RT_REFLECT(ByteArrayData, "openfl.utils.ByteArrayData", rt::Bytes) {
    r.construct([](rt::Args a) {
        return rt::make<ByteArrayData>(rt::Bytes::checkedLength(a.integer(0), "ByteArrayData length"));
    });
    r.field("position", &ByteArrayData::position);
    r.method("readUTFBytes", &ByteArrayData::readUTFBytes);
}

}  // namespace platform
