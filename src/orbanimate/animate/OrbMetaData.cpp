/*
 * Exposes the animation's metadata to scripts: construction takes a name, left unset when the
 * first argument is absent, and a frame rate.
 */
#include "orbanimate/animate/OrbMetaData.h"

RT_REFLECT(OrbMetaData, "orbanimate.animate.OrbMetaData", rt::Object) {
    r.construct([](rt::Args a) {
        return rt::make<OrbMetaData>(a.has(0) ? std::optional<std::string>(a.str(0)) : std::nullopt, a.num(1));
    });
    r.field("name", &OrbMetaData::name);
    r.field("frameRate", &OrbMetaData::frameRate);
    r.field("showHiddenLayers", &OrbMetaData::showHiddenLayers);
    r.field("skipFilters", &OrbMetaData::skipFilters);
    r.method("destroy", &OrbMetaData::destroy);
}
