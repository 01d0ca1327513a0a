/*
 * Works out where and how large the game appears in the window. `onMeasure` drives the chain: view
 * size, window size, then scale and offset derived from both, and finally the game object's
 * position. Subclasses change the fit by overriding `updateGameSize` alone, and the later steps
 * use whatever size it stored.
 */
#include "orb/system/scaleModes/BaseScaleMode.h"

#include <cmath>

#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "runtime/Numbers.h"

BaseScaleMode::BaseScaleMode()
    : deviceSize(OrbBasePoint::get()), gameSize(OrbBasePoint::get()), scale(OrbBasePoint::get()),
      offset(OrbBasePoint::get()) {}

void BaseScaleMode::onMeasure(int32_t width, int32_t height) {
    // The logical size goes back to its initial value first, because the size and scale steps
    // divide by it. The order below matters too: the offset needs both sizes, and the position
    // needs the offset.
    OrbG::width = OrbG::initialWidth;
    OrbG::height = OrbG::initialHeight;
    updateGameSize(width, height);
    updateDeviceSize(width, height);
    updateScaleOffset();
    updateGamePosition();
}

void BaseScaleMode::updateGameSize(int32_t width, int32_t height) { gameSize->set(width, height); }

void BaseScaleMode::updateDeviceSize(int32_t width, int32_t height) { deviceSize->set(width, height); }

void BaseScaleMode::updateScaleOffset() {
    // A view 1280 wide over a logical width of 640 gives a scale of 2.
    scale->x = gameSize->x / OrbG::width;
    scale->y = gameSize->y / OrbG::height;
    updateOffsetX();
    updateOffsetY();
}

namespace {
// The start of the view along one axis: before, centred in, or after the leftover room.
double alignedOffset(int alignment, double device, double game) {
    // The cases rely on the numeric order of both alignment enums. Centring rounds up: device 801
    // and game 640 leave 161, half is 80.5, so the offset is 81. A view larger than the window
    // gives a negative offset, which crops it.
    switch (alignment) {
        case 0: return 0;
        case 1: return rt::saturate<int32_t>(std::ceil((device - game) * 0.5));
        default: return device - game;
    }
}
}  // namespace

void BaseScaleMode::updateOffsetX() {
    offset->x = alignedOffset(static_cast<int>(horizontalAlign), deviceSize->x, gameSize->x);
}

void BaseScaleMode::updateOffsetY() {
    offset->y = alignedOffset(static_cast<int>(verticalAlign), deviceSize->y, gameSize->y);
}

void BaseScaleMode::updateGamePosition() {
    if (!OrbG::game) return;
    OrbG::game->x = offset->x;
    OrbG::game->y = offset->y;
}

OrbHorizontalAlign BaseScaleMode::set_horizontalAlign(OrbHorizontalAlign value) {
    horizontalAlign = value;
    // Only the offset on this axis depends on the alignment, so the sizes and scale are not
    // measured again.
    if (offset) {
        updateOffsetX();
        updateGamePosition();
    }
    return value;
}

OrbVerticalAlign BaseScaleMode::set_verticalAlign(OrbVerticalAlign value) {
    verticalAlign = value;
    if (offset) {
        updateOffsetY();
        updateGamePosition();
    }
    return value;
}

RT_REFLECT(BaseScaleMode, "orb.system.scaleModes.BaseScaleMode", rt::Object) {
    r.construct([](rt::Args) { return rt::make<BaseScaleMode>(); });
    r.field("deviceSize", &BaseScaleMode::deviceSize);
    r.field("gameSize", &BaseScaleMode::gameSize);
    r.field("scale", &BaseScaleMode::scale);
    r.field("offset", &BaseScaleMode::offset);
    r.property("horizontalAlign", &BaseScaleMode::horizontalAlign, nullptr, &BaseScaleMode::set_horizontalAlign);
    r.property("verticalAlign", &BaseScaleMode::verticalAlign, nullptr, &BaseScaleMode::set_verticalAlign);
    r.method("onMeasure", &BaseScaleMode::onMeasure);
    r.method("updateGameSize", &BaseScaleMode::updateGameSize);
    r.method("updateDeviceSize", &BaseScaleMode::updateDeviceSize);
    r.method("updateScaleOffset", &BaseScaleMode::updateScaleOffset);
    r.method("updateOffsetX", &BaseScaleMode::updateOffsetX);
    r.method("updateOffsetY", &BaseScaleMode::updateOffsetY);
    r.method("updateGamePosition", &BaseScaleMode::updateGamePosition);
    r.method("set_horizontalAlign", &BaseScaleMode::set_horizontalAlign);
    r.method("set_verticalAlign", &BaseScaleMode::set_verticalAlign);
}
