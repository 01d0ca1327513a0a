#include "orb/input/keyboard/OrbKey.h"

#include <utility>

const rt::StringMap& OrbKey::fromStringMap() {
    static const rt::Ref<rt::StringMap> map = [] {
        auto m = rt::make<rt::StringMap>();
        for (const Row& row : ROWS) m->set(row.name, rt::Value(row.code));
        return m;
    }();
    return *map;
}

const rt::IntMap& OrbKey::toStringMap() {
    static const rt::Ref<rt::IntMap> map = [] {
        auto m = rt::make<rt::IntMap>();
        for (const Row& row : ROWS) m->set(row.code, rt::Value(std::string(row.name)));
        return m;
    }();
    return *map;
}

int32_t OrbKey::fromString(const std::string& name) {
    std::string upper = name;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const rt::Value code = fromStringMap().get(upper);
    return code.isNull() ? NONE : code.toInt();
}

std::optional<std::string> OrbKey::toString(int32_t key) {
    const rt::Value name = toStringMap().get(key);
    if (name.isNull()) return std::nullopt;
    return name.toString();
}

namespace {
// Constants by name are read-only: each is a getter of its table row.
constexpr int32_t kNone = OrbKey::NONE;

template <size_t I>
int32_t rowCode() {
    return OrbKey::ROWS[I].code;
}
int32_t noneCode() { return kNone; }

template <size_t... I>
void registerConstants(rt::ClassBuilder<OrbKey>& r, std::index_sequence<I...>) {
    r.staticProperty("ANY", &rowCode<0>);
    r.staticProperty("NONE", &noneCode);
    ((r.staticProperty(OrbKey::ROWS[I + 1].name, &rowCode<I + 1>)), ...);
}
}  // namespace

RT_REFLECT(OrbKey, "orb.input.keyboard.OrbKey", rt::Object) {
    registerConstants(r, std::make_index_sequence<std::size(OrbKey::ROWS) - 1>());
    r.staticMethod("fromString", &OrbKey::fromString);
    r.staticMethod("toString", &OrbKey::toString);
}
