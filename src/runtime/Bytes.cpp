#include "runtime/Bytes.h"

#include "runtime/SizeCheck.h"

namespace rt {

namespace {

// The most bytes a script can ask a new block for: 64 MiB, past any file the game reads.
constexpr int32_t kMaxLength = 1 << 26;

}  // namespace

RT_REFLECT(Bytes, "haxe.io.Bytes", Object) {
    r.construct([](Args a) {
        const int32_t length = checkSize(std::max(a.integer(0), 0), kMaxLength + 1, "Bytes length");
        return make<Bytes>(std::vector<uint8_t>(size_t(length)));
    });
    r.property("length", &Bytes::get_length);
    r.method("toString", &Bytes::toString);
}

}  // namespace rt
