/*
 * Turns mouse events into the button's state, then lets each step record where and when a press
 * began and add a swipe once it ends. The event handlers only change the state; the press position
 * and time are set in `update`, from the state the base update leaves.
 */
#include "orb/input/mouse/OrbMouseButton.h"

#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/input/OrbSwipe.h"
#include "orb/input/mouse/OrbMouse.h"
#include "runtime/Array.h"

OrbMouseButton::OrbMouseButton(int32_t id) : OrbInput(rt::Value(id)) {}

void OrbMouseButton::update() {
    OrbInput::update();
    if (current == JUST_PRESSED) {
        const OrbMouse& mouse = rt::deref(OrbG::mouse);
        rt::deref(justPressedPosition).set_x(mouse.screenX);
        justPressedPosition->set_y(mouse.screenY);
        justPressedTimeInTicks = rt::deref(OrbG::game).ticks;
    } else if (current == JUST_RELEASED) {
        // Start point and time are those the branch above stored at the press; the end point is
        // where the mouse is now.
        OrbG::swipes->push(rt::Value(rt::make<OrbSwipe>(ID.toInt(), justPressedPosition,
                                                        rt::deref(OrbG::mouse).getScreenPosition(),
                                                        justPressedTimeInTicks)));
    }
}

void OrbMouseButton::onDown(platform::Event*) {
    if (rt::deref(OrbG::mouse).enabled) press();
}

void OrbMouseButton::onUp(platform::Event*) {
    if (rt::deref(OrbG::mouse).enabled) release();
}

void OrbMouseButton::destroy() {
    // The pointer is cleared after the return, so a second call gives nothing back twice.
    if (justPressedPosition) justPressedPosition->put();
    justPressedPosition = nullptr;
}

rt::Ref<OrbMouseButton> OrbMouseButton::getByID(int32_t id) {
    const OrbMouse& mouse = rt::deref(OrbG::mouse);
    // Ids are negative: -1 finds the left button, while 0 or 1 finds none.
    switch (id) {
        case LEFT: return mouse._leftButton;
        case MIDDLE: return mouse._middleButton;
        case RIGHT: return mouse._rightButton;
        default: return nullptr;
    }
}

RT_REFLECT(OrbMouseButton, "orb.input.mouse.OrbMouseButton", OrbInput) {
    r.construct([](rt::Args a) { return rt::make<OrbMouseButton>(a.integer(0)); });
    r.field("justPressedPosition", &OrbMouseButton::justPressedPosition);
    r.field("justPressedTimeInTicks", &OrbMouseButton::justPressedTimeInTicks);
    r.method("onDown", &OrbMouseButton::onDown);
    r.method("onUp", &OrbMouseButton::onUp, {rt::Value()});
    r.method("update", &OrbMouseButton::update);
    r.method("destroy", &OrbMouseButton::destroy);
    r.staticMethod("getByID", &OrbMouseButton::getByID);
}
