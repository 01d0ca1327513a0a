#include "orb/input/keyboard/OrbKey.h"

#include <span>

#include "runtime/Function.h"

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
// The two conversions as script functions: the argument of fromString in its text form, that of
// toString as an integer.
const rt::Value fromStringFunction(rt::makeFunction("fromString", 1, [](std::span<const rt::Value> args) {
    return rt::Value(OrbKey::fromString(args.empty() ? std::string("null") : args[0].toString()));
}));
const rt::Value toStringFunction(rt::makeFunction("toString", 1, [](std::span<const rt::Value> args) {
    const std::optional<std::string> name = OrbKey::toString(args.empty() ? 0 : args[0].toInt());
    return name ? rt::Value(*name) : rt::Value();
}));
}  // namespace

// By name, the maps and the constants are listed but out of reach (folded into the code that uses
// them); only the two conversions can be read, and nothing can be written.
RT_REFLECT(OrbKey, "orb.input.keyboard.OrbKey", rt::Object) {
    r.opaqueStatic("fromStringMap");
    r.opaqueStatic("toStringMap");
    r.opaqueStatic("ANY");
    r.opaqueStatic("NONE");
    for (size_t i = 1; i < std::size(OrbKey::ROWS); ++i) r.opaqueStatic(OrbKey::ROWS[i].name);
    r.staticField("fromString", &fromStringFunction);
    r.staticField("toString", &toStringFunction);
}
