/*
 * Counts a log line's remaining time down on each update and uses the last second of it as the
 * alpha.
 */
#include "vorpalua/DebugLuaText.h"

#include "backend/Paths.h"
#include "orb/OrbG.h"

DebugLuaText::DebugLuaText() : OrbText(10, 10, OrbG::width - 20, "", 16) {
    setFormat(Paths::font("vcr.ttf"), 16, 0xFFFFFFFF, "left", OrbTextBorderStyle::OUTLINE, 0xFF000000);
    scrollFactor->set(0, 0);
    set_borderSize(1);
}

void DebugLuaText::update(double elapsed) {
    OrbText::update(elapsed);
    disableTime -= elapsed;
    if (disableTime < 0) {
        disableTime = 0;
        set_alpha(0);
    } else if (disableTime < 1) {
        // With 0.4 seconds left the alpha is 0.4; below zero both become 0 and the line is killed
        // in the same update.
        set_alpha(disableTime);
    }
    if (alpha == 0 || y >= OrbG::height) kill();
}

RT_REFLECT(DebugLuaText, "vorpalua.DebugLuaText", OrbText) {
    r.construct([](rt::Args) { return rt::make<DebugLuaText>(); });
    r.field("disableTime", &DebugLuaText::disableTime);
}
