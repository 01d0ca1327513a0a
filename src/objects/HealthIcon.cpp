/*
 * Finds an icon picture by name, cuts it into square frames and registers them as one still
 * animation under that name. The constructor and later callers both go through changeIcon, which
 * computes the offsets that the overridden updateHitbox then applies. A tracked sprite, when set,
 * dictates the position after each update.
 */
#include "objects/HealthIcon.h"

#include <algorithm>
#include <cmath>

#include "backend/ClientPrefs.h"
#include "backend/Paths.h"
#include "orb/animation/OrbAnimationController.h"

HealthIcon::HealthIcon(const std::optional<std::string>& character, bool isPlayer, bool allowGPU) : OrbSprite(0, 0) {
    // Must precede changeIcon, which passes the side on as the mirroring of the new animation.
    this->isPlayer = isPlayer;
    changeIcon(character.value_or("face"), allowGPU);
    scrollFactor->set(0, 0);
}

void HealthIcon::changeIcon(const std::string& name, bool allowGPU) {
    if (name == character) return;
    std::string key = "icons/" + name;
    // Each check replaces the key only if the previous one has no picture: "bf" tries "icons/bf",
    // then "icons/icon-bf", then the face.
    if (!Paths::fileExists("images/" + key + ".png", "IMAGE")) key = "icons/icon-" + name;
    if (!Paths::fileExists("images/" + key + ".png", "IMAGE")) key = "icons/icon-face";
    const rt::Ref<OrbGraphic> graphic = Paths::image(key, std::nullopt, allowGPU);
    // A picture without pixels has no square frames to cut.
    if (!graphic || graphic->width <= 0 || graphic->height <= 0) return;

    // Square frames side by side; an image narrower than a square still shows as one frame.
    const double width = graphic->width;
    const double height = graphic->height;
    // The ratio is rounded to the nearest count: 300 by 150 gives 2 frames and 450 by 150 gives 3,
    // while 50 by 150 rounds to 0 and is raised to 1.
    const int32_t count = std::max(1, static_cast<int32_t>(std::floor(width / height + 0.5)));
    loadGraphic(rt::Value(graphic), true, static_cast<int32_t>(std::floor(width / count)),
                static_cast<int32_t>(std::floor(height)));
    // For a 400 by 200 picture, two frames of 200, this is (200 - 150) / 2 = 25 on both axes. It
    // has to be set before updateHitbox reads it.
    iconOffsets->set(0, (get_width() - 150) / count);
    iconOffsets->set(1, (get_height() - 150) / count);
    updateHitbox();

    auto frames = rt::make<rt::Array>();
    for (int32_t i = 0; i < get_numFrames(); ++i) frames->push(i);
    // A rate of 0 keeps the animation still, so the frame changes only when the owner sets it.
    animation->add(name, frames, 0, false, isPlayer);
    animation->play(name);
    // Stored only after a successful load, so a name that failed can be tried again.
    character = name;
    set_antialiasing(!name.ends_with("-pixel") && ClientPrefs::data->antialiasing);
}

void HealthIcon::updateHitbox() {
    // The base call sets its own offset, so the icon's offset has to come after it.
    OrbSprite::updateHitbox();
    if (autoAdjustOffset) offset->set(iconOffsets->get(0).toFloat(), iconOffsets->get(1).toFloat());
}

void HealthIcon::update(double elapsed) {
    OrbSprite::update(elapsed);
    if (sprTracker) setPosition(sprTracker->x + sprTracker->get_width() + 12, sprTracker->y - 30);
}

RT_REFLECT(HealthIcon, "objects.HealthIcon", OrbSprite) {
    using C = HealthIcon;
    r.construct([](rt::Args a) {
        return rt::make<C>(a.has(0) ? std::optional<std::string>(a.str(0)) : std::nullopt, a.flag(1, false),
                           a.flag(2, true));
    });
    r.field("sprTracker", &C::sprTracker);
    r.field("isPlayer", &C::isPlayer);
    r.field("char", &C::character);
    r.field("iconOffsets", &C::iconOffsets);
    r.field("autoAdjustOffset", &C::autoAdjustOffset);
    r.method("changeIcon", &C::changeIcon, {true});
    r.method("getCharacter", &C::getCharacter);
    r.method("update", &C::update);
    r.method("updateHitbox", &C::updateHitbox);
}
