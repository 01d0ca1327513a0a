/*
 * Registers OrbKeyList with the script runtime, with one read-only property per row of PROPERTIES.
 */
#include "orb/input/keyboard/OrbKeyList.h"

#include <utility>

#include "orb/input/OrbKeyManager.h"

namespace {
// The comma fold runs in table order. A loop would not do, since getKey needs each code at compile
// time.
template <size_t... I>
void registerKeys(rt::ClassBuilder<OrbKeyList>& r, std::index_sequence<I...>) {
    (r.property(OrbKeyList::PROPERTIES[I].name, &OrbKeyList::getKey<OrbKeyList::PROPERTIES[I].code>), ...);
}
}  // namespace

RT_REFLECT(OrbKeyList, "orb.input.keyboard.OrbKeyList", OrbBaseKeyList) {
    r.construct([](rt::Args a) { return rt::make<OrbKeyList>(a.integer(0), a.value(1).as<OrbKeyManager>()); });
    registerKeys(r, std::make_index_sequence<std::size(OrbKeyList::PROPERTIES)>());
}
