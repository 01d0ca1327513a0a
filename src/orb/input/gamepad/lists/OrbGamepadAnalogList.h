#pragma once

#include "orb/input/gamepad/lists/OrbGamepadAnalogStateList.h"
#include "orb/input/gamepad/lists/OrbGamepadAnalogValueList.h"
#include "runtime/Reflect.h"

// A gamepad's sticks: their values, and which just moved or just came back to rest.
class OrbGamepadAnalogList : public rt::Object {
    RT_CLASS(OrbGamepadAnalogList);

public:
    explicit OrbGamepadAnalogList(OrbGamepad* gamepad);

    rt::Ref<OrbGamepadAnalogValueList> value;
    rt::Ref<OrbGamepadAnalogStateList> justMoved;
    rt::Ref<OrbGamepadAnalogStateList> justReleased;
};
