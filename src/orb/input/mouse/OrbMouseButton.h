#pragma once

#include "orb/input/OrbInput.h"
#include "orb/math/OrbBasePoint.h"
#include "orb/util/IOrbDestroyable.h"

namespace platform {
class Event;
}

// One mouse button: an input whose ID is the button id (-1 left, -2 middle, -3 right). It
// remembers the mouse's screen position and the game's ticks of the step in which it was just
// pressed, and adds a swipe to `OrbG.swipes` in the step in which it is just released. Presses
// and releases count only while `OrbG.mouse.enabled`.
class OrbMouseButton : public OrbInput, public IOrbDestroyable {
    RT_CLASS(OrbMouseButton);

public:
    static constexpr int32_t LEFT = -1;
    static constexpr int32_t MIDDLE = -2;
    static constexpr int32_t RIGHT = -3;

    explicit OrbMouseButton(int32_t id);

    rt::Ref<OrbBasePoint> justPressedPosition = OrbBasePoint::get();
    int32_t justPressedTimeInTicks = -1;

    void update() override;
    void onDown(platform::Event* event);
    void onUp(platform::Event* event = nullptr);
    // Gives the press position back to the point pool.
    void destroy() override;

    // The button of OrbG.mouse with the id; null for another id.
    static rt::Ref<OrbMouseButton> getByID(int32_t id);
};
