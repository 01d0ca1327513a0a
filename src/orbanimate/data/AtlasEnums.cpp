/*
 * Registers the animation enumerations with the script runtime and converts layer types between
 * the C++ struct and the registered form. `LayerType` needs code by hand because one of its kinds
 * carries a text.
 */
#include "orbanimate/data/AtlasEnums.h"

#include "runtime/Error.h"

RT_ENUM(SymbolT, "orbanimate.data.SymbolT", "Graphic", "MovieClip", "Button");
RT_ENUM(Loop, "orbanimate.data.Loop", "Loop", "PlayOnce", "SingleFrame");

const rt::EnumInfo* LayerType::reflected() {
    static const rt::EnumInfo* info = [] {
        // Listed in the order of `Kind`, since both conversions use the number of a kind as the
        // constructor's index.
        auto e = rt::make<rt::EnumInfo>(
            "orbanimate.data.LayerType",
            std::vector<rt::EnumInfo::Constructor>{{"Normal", 0}, {"Clipper", 0}, {"Clipped", 1}, {"Folder", 0}});
        rt::EnumInfo::add(e);
        return e.get();
    }();
    return info;
}

rt::Value LayerType::toValue() const {
    if (kind == Clipped) return rt::Value(reflected()->create(kind, {rt::Value(clipper)}));
    return rt::Value(reflected()->value(kind));
}

LayerType LayerType::fromValue(const rt::Value& value) {
    const auto* given = value.as<rt::EnumValue>();
    // The enumeration is compared by identity, so a value of another enumeration is refused even
    // if its index would fit.
    if (!given || given->enumInfo != reflected()) throw rt::Error(rt::Value("Invalid LayerType: " + value.toString()));
    LayerType type{static_cast<Kind>(given->index), {}};
    // The clipper stays empty if a Clipped value comes without its argument.
    if (type.kind == Clipped && !given->args.empty()) type.clipper = given->args[0].toString();
    return type;
}

// Forces the registration at program start, so that the enumeration is known before the first
// conversion; the constant itself is not read.
[[maybe_unused]] static const rt::EnumInfo* const layerTypeRegistered = LayerType::reflected();
