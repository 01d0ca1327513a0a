#pragma once

#include <cstdint>

#include "orb/input/IOrbInput.h"
#include "orb/input/OrbInput.h"
#include "orb/input/OrbPointer.h"
#include "orb/util/IOrbDestroyable.h"
#include "platform/geom/PointObject.h"

// One touch point: a pointer with an input state, the pressure of its last event and the
// screen position and game ticks of the step in which it was last just pressed. Its position
// changes only when an event moves it. In the step in which it becomes just released it adds a
// swipe to `OrbG.swipes`.
class OrbTouch : public OrbPointer, public IOrbInput, public IOrbDestroyable {
    RT_CLASS(OrbTouch);

public:
    // x and y in stage coordinates.
    explicit OrbTouch(int32_t x = 0, int32_t y = 0, int32_t pointID = 0, double pressure = 0);

    rt::Ref<OrbInput> input;
    double pressure;
    // The stage position of the last event, turned into the game object's coordinates.
    rt::Ref<platform::PointObject> flashPoint = rt::make<platform::PointObject>();
    rt::Ref<OrbBasePoint> justPressedPosition = OrbBasePoint::get();
    int32_t justPressedTimeInTicks = -1;

    // The input's ID as an integer; 0 when it is null.
    int32_t get_touchPointID() const;
    bool get_justReleased() const override { return input->get_justReleased(); }
    bool get_released() const override { return input->get_released(); }
    bool get_pressed() const override { return input->get_pressed(); }
    bool get_justPressed() const override { return input->get_justPressed(); }

    // Moves the touch to the stage position: through the game object's coordinates to the
    // global screen position, then the cached positions.
    void setXY(int32_t x, int32_t y);
    // Back in use for another touch: moved, renamed, released at once.
    void recycle(int32_t x, int32_t y, int32_t pointID, double pressure);
    void update();
    void destroy() override;
};
