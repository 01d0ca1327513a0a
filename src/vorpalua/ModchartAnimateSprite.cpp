/*
 * Gives script-made atlas sprites per-animation offsets, keeping the table in the sprite but
 * leaving its storing and applying to the static helpers of ModchartSprite, so both sprite kinds
 * follow the same offset rules.
 */
#include "vorpalua/ModchartAnimateSprite.h"

#include "backend/ClientPrefs.h"
#include "vorpalua/ModchartSprite.h"

ModchartAnimateSprite::ModchartAnimateSprite(double x, double y)
    : VorpaOrbAnimate(x, y), animOffsets(rt::make<rt::StringMap>()) {
    set_antialiasing(ClientPrefs::data->antialiasing);
}

void ModchartAnimateSprite::addOffset(const std::string& name, double x, double y) {
    ModchartSprite::storeOffset(rt::deref(animOffsets), name, x, y);
}

void ModchartAnimateSprite::playAnim(const std::string& name, bool forced, bool reverse, int32_t startFrame) {
    anim->play(name, forced, reverse, startFrame);
    ModchartSprite::applyOffset(rt::deref(animOffsets), name, *offset);
}

// The lists after the methods are defaults for trailing parameters: playAnim needs a name, then
// falls back to false, false and 0, matching the header's defaults.
RT_REFLECT(ModchartAnimateSprite, "vorpalua.ModchartAnimateSprite", VorpaOrbAnimate) {
    r.construct([](rt::Args a) { return rt::make<ModchartAnimateSprite>(a.num(0), a.num(1)); });
    r.field("animOffsets", &ModchartAnimateSprite::animOffsets);
    r.method("addOffset", &ModchartAnimateSprite::addOffset, {0.0, 0.0});
    r.method("playAnim", &ModchartAnimateSprite::playAnim, {false, false, 0});
}
