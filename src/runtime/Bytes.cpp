#include "runtime/Bytes.h"

namespace rt {

RT_REFLECT(Bytes, "haxe.io.Bytes", Object) {
    r.construct([](Args a) { return make<Bytes>(std::vector<uint8_t>(size_t(std::max(a.integer(0), 0)))); });
    r.property("length", &Bytes::get_length);
    r.method("toString", &Bytes::toString);
}

}  // namespace rt
