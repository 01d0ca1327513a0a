#include "backend/ui/VorpaUIStyle.h"

#include <cmath>

#include "orb/OrbSprite.h"

namespace {
const rt::Name BG_COLOR("bgColor");
const rt::Name TEXT_COLOR("textColor");
const rt::Name BG_ALPHA("bgAlpha");

rt::Value read(const rt::Record* style, rt::Name name) { return style ? style->get(name) : rt::Value(); }
}  // namespace

rt::Ref<rt::Record> VorpaUIStyle::make(uint32_t bgColor, uint32_t textColor, double bgAlpha) {
    return rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{
        {BG_COLOR, rt::Value(static_cast<int32_t>(bgColor))},
        {TEXT_COLOR, rt::Value(static_cast<int32_t>(textColor))},
        {BG_ALPHA, rt::Value(bgAlpha)}});
}

// Colours keep their low 32 bits, so 0xFFAAAAAA reads back whether it was stored as a negative
// integer or as a float.
uint32_t VorpaUIStyle::bgColor(const rt::Record* style) { return static_cast<uint32_t>(read(style, BG_COLOR).toInt()); }

uint32_t VorpaUIStyle::textColor(const rt::Record* style) {
    return static_cast<uint32_t>(read(style, TEXT_COLOR).toInt());
}

// Something that is not a number counts as missing.
double VorpaUIStyle::bgAlpha(const rt::Record* style) {
    const double alpha = read(style, BG_ALPHA).toFloat();
    return std::isnan(alpha) ? 0 : alpha;
}

void VorpaUIStyle::apply(const rt::Record* style, OrbSprite* background, OrbSprite* caption) {
    if (background) {
        background->set_color(bgColor(style));
        background->set_alpha(bgAlpha(style));
    }
    if (caption) caption->set_color(textColor(style));
}
