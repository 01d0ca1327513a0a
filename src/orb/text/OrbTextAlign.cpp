/*
 * Converts alignments between the platform's enum and the strings used by scripts, falling back to
 * left in both directions for whatever has no match.
 */
#include "orb/text/OrbTextAlign.h"

using platform::TextFormatAlign;

std::string OrbTextAlign::fromOpenFL(std::optional<TextFormatAlign> align) {
    if (!align) return LEFT;
    switch (*align) {
        case TextFormatAlign::CENTER: return CENTER;
        case TextFormatAlign::JUSTIFY: return JUSTIFY;
        case TextFormatAlign::RIGHT: return RIGHT;
        default: return LEFT;
    }
}

// A null compares unequal to each constant and so ends at LEFT; the match is exact, so "Center"
// gives LEFT too.
TextFormatAlign OrbTextAlign::toOpenFL(const std::optional<std::string>& align) {
    if (align == CENTER) return TextFormatAlign::CENTER;
    if (align == JUSTIFY) return TextFormatAlign::JUSTIFY;
    if (align == RIGHT) return TextFormatAlign::RIGHT;
    return TextFormatAlign::LEFT;
}

RT_REFLECT(OrbTextAlign, "orb.text.OrbTextAlign", rt::Object) {
    r.staticMethod("fromOpenFL", [](rt::Args a) -> rt::Value {
        return rt::Value(OrbTextAlign::fromOpenFL(platform::textFormatAlignFromValue(a.value(0))));
    });
    r.staticMethod("toOpenFL", [](rt::Args a) -> rt::Value {
        // A script value that is not a string is passed on as null, which gives LEFT.
        const rt::Value& v = a.value(0);
        return rt::Convert<TextFormatAlign>::toValue(
            OrbTextAlign::toOpenFL(v.isString() ? std::optional<std::string>(v.toString()) : std::nullopt));
    });
}
