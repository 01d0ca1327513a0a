#include "orb/graphics/frames/OrbFrameCollectionType.h"

const rt::EnumInfo* reflectEnum(OrbFrameCollectionType*) {
    static const rt::EnumInfo* info = [] {
        auto e = rt::make<rt::EnumInfo>(
            "orb.graphics.frames.OrbFrameCollectionType",
            std::vector<rt::EnumInfo::Constructor>{
                {"IMAGE", 0}, {"TILES", 0}, {"ATLAS", 0}, {"FONT", 0}, {"USER", 1}, {"FILTER", 0}});
        rt::EnumInfo::add(e);
        return e.get();
    }();
    return info;
}

[[maybe_unused]] static const rt::EnumInfo* const registeredAtStart =
    reflectEnum(static_cast<OrbFrameCollectionType*>(nullptr));
