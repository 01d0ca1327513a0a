/*
 * Keeps a table of drawing offsets by animation name and moves the sprite's offset whenever
 * playAnim starts an animation. The two static helpers hold the table's format, a two-element
 * array, and take the table as an argument so that the atlas sprite can share them.
 */
#include "vorpalua/ModchartSprite.h"

#include "backend/ClientPrefs.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/math/OrbBasePoint.h"
#include "runtime/Array.h"

ModchartSprite::ModchartSprite(double x, double y) : OrbSprite(x, y), animOffsets(rt::make<rt::StringMap>()) {
    set_antialiasing(ClientPrefs::data->antialiasing);
}

void ModchartSprite::addOffset(const std::string& name, double x, double y) { storeOffset(rt::deref(animOffsets), name, x, y); }

void ModchartSprite::playAnim(const std::string& name, bool force, bool reverse, int32_t frame) {
    animation->play(name, force, reverse, frame);
    applyOffset(rt::deref(animOffsets), name, *offset);
}

void ModchartSprite::storeOffset(rt::StringMap& offsets, const std::string& name, double x, double y) {
    // Storing a name again replaces its earlier pair.
    offsets.set(name, rt::make<rt::Array>(std::initializer_list<rt::Value>{x, y}));
}

void ModchartSprite::applyOffset(const rt::StringMap& offsets, const std::string& name, OrbBasePoint& offset) {
    // A name without an entry leaves the offset untouched rather than resetting it: after "idle"
    // with [5, 3], applying an unlisted "hit" keeps 5, 3.
    if (const rt::Array* point = offsets.get(name).asArray()) offset.set(point->get(0).toFloat(), point->get(1).toFloat());
}

RT_REFLECT(ModchartSprite, "vorpalua.ModchartSprite", OrbSprite) {
    r.construct([](rt::Args a) { return rt::make<ModchartSprite>(a.num(0), a.num(1)); });
    r.field("animOffsets", &ModchartSprite::animOffsets);
    r.method("addOffset", &ModchartSprite::addOffset, {0.0, 0.0});
    r.method("playAnim", &ModchartSprite::playAnim, {false, false, 0});
}
