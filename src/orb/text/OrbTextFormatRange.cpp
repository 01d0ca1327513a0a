/*
 * Builds and exposes format-list entries, storing both bounds as script values in one OrbRange.
 */
#include "orb/text/OrbTextFormatRange.h"

// The bounds are neither ordered nor clamped here; a -1 is handed to OrbRange as it is.
OrbTextFormatRange::OrbTextFormatRange(rt::Ref<OrbTextFormat> format, int32_t start, int32_t end)
    : range(rt::make<OrbRange>(rt::Value(start), rt::Value(end))), format(std::move(format)) {}

RT_REFLECT(OrbTextFormatRange, "orb.text.OrbTextFormatRange", rt::Object) {
    r.construct([](rt::Args a) {
        return rt::make<OrbTextFormatRange>(rt::Ref<OrbTextFormat>(a.object<OrbTextFormat>(0)), a.integer(1),
                                            a.integer(2));
    });
    r.field("range", &OrbTextFormatRange::range);
    r.field("format", &OrbTextFormatRange::format);
}
