/*
 * Keeps a letter text beside a tracker sprite by copying the tracker's values before the base text
 * update runs.
 */
#include "objects/AttachedText.h"

AttachedText::AttachedText(const std::string& text, double offsetX, double offsetY, bool bold, double scale)
    : Alphabet(0, 0, text, bold) {
    // The base constructor has already built the letters, so this re-places them at the new scale.
    setScale(scale);
    // As a menu item the text would glide toward its slot and fight the position set in `update`.
    isMenuItem = false;
    this->offsetX = offsetX;
    this->offsetY = offsetY;
}

void AttachedText::update(double elapsed) {
    if (sprTracker) {
        setPosition(sprTracker->x + offsetX, sprTracker->y + offsetY);
        if (copyVisible) set_visible(sprTracker->visible);
        if (copyAlpha) set_alpha(sprTracker->alpha);
    }
    Alphabet::update(elapsed);
}

RT_REFLECT(AttachedText, "objects.AttachedText", Alphabet) {
    // An omitted scale is 1.
    r.construct([](rt::Args a) {
        return rt::make<AttachedText>(a.str(0), a.num(1), a.num(2), a.flag(3, false), a.num(4, 1));
    });
    r.field("offsetX", &AttachedText::offsetX);
    r.field("offsetY", &AttachedText::offsetY);
    r.field("sprTracker", &AttachedText::sprTracker);
    r.field("copyVisible", &AttachedText::copyVisible);
    r.field("copyAlpha", &AttachedText::copyAlpha);
    r.method("update", &AttachedText::update);
}
