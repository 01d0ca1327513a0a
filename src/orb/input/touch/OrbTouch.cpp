/*
 * Keeps one touch's position and press state, and turns a finished press into a swipe. Presses and
 * releases are set on `input` from outside, between steps; `update` then reacts to the state that
 * results. It notes where and when a press began, and on release builds the swipe from that spot
 * to the current position.
 */
#include "orb/input/touch/OrbTouch.h"

#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/input/OrbSwipe.h"
#include "runtime/Error.h"

OrbTouch::OrbTouch(int32_t x, int32_t y, int32_t pointID, double pressure)
    : input(rt::make<OrbInput>(rt::Value(pointID))), pressure(pressure) {
    setXY(x, y);
}

int32_t OrbTouch::get_touchPointID() const { return rt::deref(input).ID.toInt(); }

void OrbTouch::setXY(int32_t x, int32_t y) {
    // The game object has to exist by now, so even constructing a touch depends on it.
    const platform::Point local = rt::deref(OrbG::game).globalToLocal({double(x), double(y)});
    flashPoint->setTo(local.x, local.y);
    setGlobalScreenPositionUnsafe(flashPoint->x, flashPoint->y);
}

// `justPressedPosition` and `justPressedTimeInTicks` keep the earlier touch's values until an
// `update` finds the new press.
void OrbTouch::recycle(int32_t x, int32_t y, int32_t pointID, double newPressure) {
    setXY(x, y);
    input->ID = rt::Value(pointID);
    input->reset();
    pressure = newPressure;
}

void OrbTouch::update() {
    // Advanced first, so that the tests below see the state of this step and not of the last.
    input->update();
    if (input->current == OrbInput::JUST_PRESSED) {
        justPressedPosition->set_x(screenX);
        justPressedPosition->set_y(screenY);
        justPressedTimeInTicks = rt::deref(OrbG::game).ticks;
    } else if (input->current == OrbInput::JUST_RELEASED) {
        OrbG::swipes->push(rt::Value(
            rt::make<OrbSwipe>(get_touchPointID(), justPressedPosition, getScreenPosition(), justPressedTimeInTicks)));
    }
}

void OrbTouch::destroy() {
    input = nullptr;
    // The null test lets a second call pass without giving the point back to its pool twice.
    if (justPressedPosition) justPressedPosition->put();
    justPressedPosition = nullptr;
    flashPoint = nullptr;
}

RT_REFLECT(OrbTouch, "orb.input.touch.OrbTouch", OrbPointer) {
    r.construct([](rt::Args a) { return rt::make<OrbTouch>(a.integer(0), a.integer(1), a.integer(2), a.num(3)); });
    r.property("touchPointID", &OrbTouch::get_touchPointID);
    r.field("pressure", &OrbTouch::pressure);
    r.property("justReleased", &OrbTouch::get_justReleased);
    r.property("released", &OrbTouch::get_released);
    r.property("pressed", &OrbTouch::get_pressed);
    r.property("justPressed", &OrbTouch::get_justPressed);
    r.field("input", &OrbTouch::input);
    r.field("flashPoint", &OrbTouch::flashPoint);
    r.field("justPressedPosition", &OrbTouch::justPressedPosition);
    r.field("justPressedTimeInTicks", &OrbTouch::justPressedTimeInTicks);
    r.method("setXY", &OrbTouch::setXY);
    r.method("recycle", &OrbTouch::recycle);
    r.method("update", &OrbTouch::update);
    r.method("destroy", &OrbTouch::destroy);
}
