/*
 * Builds a partial platform format from optional fields and exposes it to scripts, with the
 * leading kept in step with the wrapped format.
 */
#include "orb/text/OrbTextFormat.h"

OrbTextFormat::OrbTextFormat(std::optional<uint32_t> fontColor, std::optional<bool> bold, std::optional<bool> italic,
                             std::optional<uint32_t> borderColor, std::optional<bool> underline)
    : borderColor(borderColor.value_or(0)), format(rt::make<platform::TextFormat>()) {
    // Drops the top byte, so 0xFFFF0000 is stored as 0xFF0000; without a colour the field stays as
    // TextFormat made it.
    if (fontColor) format->color = *fontColor & 0xFFFFFF;
    format->bold = bold;
    format->italic = italic;
    format->underline = underline;
}

int32_t OrbTextFormat::set_leading(int32_t value) {
    format->leading = value;
    return leading = value;
}

RT_REFLECT(OrbTextFormat, "orb.text.OrbTextFormat", rt::Object) {
    r.construct([](rt::Args a) {
        auto color = [&](size_t i) { return a.has(i) ? std::optional<uint32_t>(uint32_t(a.integer(i))) : std::nullopt; };
        auto flag = [&](size_t i) { return a.has(i) ? std::optional<bool>(a.flag(i)) : std::nullopt; };
        return rt::make<OrbTextFormat>(color(0), flag(1), flag(2), color(3), flag(4));
    });
    // Script writes go through the setter, so the wrapped format gets the value too.
    r.property("leading", &OrbTextFormat::leading, nullptr, &OrbTextFormat::set_leading);
    r.field("borderColor", &OrbTextFormat::borderColor);
    r.field("format", &OrbTextFormat::format);
    r.method("set_leading", &OrbTextFormat::set_leading);
}
