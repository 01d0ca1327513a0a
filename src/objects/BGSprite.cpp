/*
 * Sets up stage scenery as either an animated sheet or a still image, depending on whether an
 * animation list is given. The constructor picks the idle animation that `dance` later replays.
 */
#include "objects/BGSprite.h"

#include "backend/ClientPrefs.h"
#include "backend/Paths.h"
#include "orb/animation/OrbAnimationController.h"

BGSprite::BGSprite(const std::optional<std::string>& image, double x, double y, double scrollX, double scrollY,
                   const std::optional<std::vector<std::string>>& animations, bool loop)
    : OrbSprite(x, y) {
    if (animations) {
        set_frames(Paths::getSparrowAtlas(image.value_or("null")));
        // The first name is the idle, but all are registered, at 24 fps, so others can be played
        // by name.
        for (const std::string& name : *animations) animation->addByPrefix(name, name, 24, loop);
        if (!animations->empty()) {
            idleAnim = animations->front();
            animation->play(idleAnim);
        }
    } else {
        // Without an image the sprite gets no graphic here, yet is still made inactive.
        if (image) loadGraphic(rt::Value(Paths::image(*image)));
        set_active(false);
    }
    scrollFactor->set(scrollX, scrollY);
    set_antialiasing(ClientPrefs::data->antialiasing);
}

void BGSprite::dance(bool force) {
    // Does nothing for still images.
    if (idleAnim) animation->play(idleAnim, force);
}

RT_REFLECT(BGSprite, "objects.BGSprite", OrbSprite) {
    using C = BGSprite;
    r.construct([](rt::Args a) {
        // A value that is not an array counts as no list and selects the still image; an empty
        // array still loads the sheet.
        const rt::Value list = a.value(5);
        return rt::make<C>(a.has(0) ? std::optional<std::string>(a.str(0)) : std::nullopt, a.num(1), a.num(2),
                           a.num(3, 1), a.num(4, 1),
                           list.asArray() ? std::optional(rt::Convert<std::vector<std::string>>::fromValue(list))
                                          : std::nullopt,
                           a.flag(6, false));
    });
    r.field("idleAnim", &C::idleAnim);
    r.method("dance", &C::dance, {false});
}
