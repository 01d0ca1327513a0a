/*
 * Builds a sprite that copies another sprite's placement after its own update. The constructor
 * sets the graphic, and each update then reads the tracker's current values, so a change made to
 * the tracker later in the frame is picked up at the next update. Without a tracker the sprite
 * keeps its own values.
 */
#include "objects/AttachedSprite.h"

#include "backend/ClientPrefs.h"
#include "backend/Paths.h"
#include "orb/animation/OrbAnimationController.h"

AttachedSprite::AttachedSprite(const std::optional<std::string>& file, const std::optional<std::string>& anim,
                               const std::optional<std::string>& library, bool loop)
    : OrbSprite() {
    // `anim` takes precedence over a plain image; a missing `file` then becomes the sheet name
    // "null".
    if (anim) {
        set_frames(Paths::getSparrowAtlas(file.value_or("null"), library));
        animation->addByPrefix("idle", *anim, 24, loop);
        animation->play("idle");
    } else if (file) {
        loadGraphic(rt::Value(Paths::image(*file, library)));
    }
    set_antialiasing(ClientPrefs::data->antialiasing);
    scrollFactor->set(0, 0);
}

void AttachedSprite::update(double elapsed) {
    OrbSprite::update(elapsed);
    if (!sprTracker) return;
    setPosition(sprTracker->x + xAdd, sprTracker->y + yAdd);
    // Replaces the zero scroll factor from the constructor, so both sprites scroll alike.
    scrollFactor->set(sprTracker->scrollFactor->x, sprTracker->scrollFactor->y);
    if (copyAngle) set_angle(sprTracker->angle + angleAdd);
    // A tracker alpha of 0.5 with `alphaMult` 0.5 gives 0.25.
    if (copyAlpha) set_alpha(sprTracker->alpha * alphaMult);
    if (copyVisible) set_visible(sprTracker->visible);
}

RT_REFLECT(AttachedSprite, "objects.AttachedSprite", OrbSprite) {
    using C = AttachedSprite;
    r.construct([](rt::Args a) {
        // Omitted script arguments become null.
        const auto text = [&a](size_t i) { return a.has(i) ? std::optional<std::string>(a.str(i)) : std::nullopt; };
        return rt::make<C>(text(0), text(1), text(2), a.flag(3, false));
    });
    r.field("sprTracker", &C::sprTracker);
    r.field("xAdd", &C::xAdd);
    r.field("yAdd", &C::yAdd);
    r.field("angleAdd", &C::angleAdd);
    r.field("alphaMult", &C::alphaMult);
    r.field("copyAngle", &C::copyAngle);
    r.field("copyAlpha", &C::copyAlpha);
    r.field("copyVisible", &C::copyVisible);
    r.method("update", &C::update);
}
