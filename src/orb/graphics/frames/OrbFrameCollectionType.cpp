/*
 * Registers the kinds as a runtime enum and converts them to and from script values, both
 * directions going through the one EnumInfo that info() builds on its first call.
 */
#include "orb/graphics/frames/OrbFrameCollectionType.h"

const rt::EnumInfo* OrbFrameCollectionType::info() {
    static const rt::EnumInfo* info = [] {
        // The order must match Kind, whose numbers serve as constructor indices in both
        // conversions.
        auto e = rt::make<rt::EnumInfo>(
            "orb.graphics.frames.OrbFrameCollectionType",
            std::vector<rt::EnumInfo::Constructor>{
                {"IMAGE", 0}, {"TILES", 0}, {"ATLAS", 0}, {"FONT", 0}, {"USER", 1}, {"FILTER", 0}});
        rt::EnumInfo::add(e);
        return e.get();
    }();
    return info;
}

// Calling it at start-up registers the enum even when no conversion has run yet.
[[maybe_unused]] static const rt::EnumInfo* const registeredAtStart = OrbFrameCollectionType::info();

rt::Value rt::Convert<OrbFrameCollectionType>::toValue(const OrbFrameCollectionType& type) {
    const rt::EnumInfo& e = *OrbFrameCollectionType::info();
    if (type.kind == OrbFrameCollectionType::USER)
        return rt::Value(e.create(OrbFrameCollectionType::USER, {rt::Value(type.user)}));
    return rt::Value(e.value(type.kind));
}

// Anything but a value of this enum is read as a kind number, or as IMAGE when it is no number.
OrbFrameCollectionType rt::Convert<OrbFrameCollectionType>::fromValue(const rt::Value& v) {
    const rt::EnumValue* ev = v.asEnumValue();
    if (!ev || ev->enumInfo != OrbFrameCollectionType::info())
        return OrbFrameCollectionType::Kind(v.isNumber() ? v.toInt() : 0);
    const auto kind = OrbFrameCollectionType::Kind(ev->index);
    return {kind, kind == OrbFrameCollectionType::USER && !ev->args.empty() ? ev->args[0].toString() : std::string()};
}
