/*
 * Exposes markup rules to scripts; an omitted marker stays null instead of becoming an empty
 * string, and the format is taken as an object reference.
 */
#include "orb/text/OrbTextFormatMarkerPair.h"

RT_REFLECT(OrbTextFormatMarkerPair, "orb.text.OrbTextFormatMarkerPair", rt::Object) {
    r.construct([](rt::Args a) {
        return rt::make<OrbTextFormatMarkerPair>(rt::Ref<OrbTextFormat>(a.object<OrbTextFormat>(0)),
                                                 a.has(1) ? std::optional<std::string>(a.str(1)) : std::nullopt);
    });
    r.field("format", &OrbTextFormatMarkerPair::format);
    r.field("marker", &OrbTextFormatMarkerPair::marker);
}
