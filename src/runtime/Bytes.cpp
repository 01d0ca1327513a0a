/*
 * Bounds the length a script asks for before the byte block is allocated, and exposes the block to
 * scripts by name.
 */
#include "runtime/Bytes.h"

#include "runtime/SizeCheck.h"

namespace rt {

size_t Bytes::checkedLength(int32_t length, std::string_view what) {
    // The limit passed is one past the maximum, so kMaxLength itself still passes.
    const auto checked = size_t(checkSize(std::max(length, 0), kMaxLength + 1, what));
    ScriptMemory::checkRoom(checked);
    return checked;
}

RT_REFLECT(Bytes, "haxe.io.Bytes", Object) {
    r.construct([](Args a) { return make<Bytes>(std::vector<uint8_t>(Bytes::checkedLength(a.integer(0), "Bytes length"))); });
    r.property("length", &Bytes::get_length);
    r.method("toString", &Bytes::toString);
}

}  // namespace rt
