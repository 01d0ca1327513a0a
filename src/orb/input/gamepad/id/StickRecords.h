#pragma once

#include <cstdint>

#include "orb/input/gamepad/OrbAnalogToDigitalMode.h"
#include "orb/input/gamepad/OrbGamepadAnalogStick.h"

// A model's stick record, made once at start-up: axes, then the up, down, left and right
// direction ids, with the default threshold and mode unless given.
rt::Ref<OrbGamepadAnalogStick> stickRecord(int32_t x, int32_t y, int32_t up, int32_t down, int32_t left, int32_t right,
                                           double threshold = 0.5,
                                           OrbAnalogToDigitalMode mode = OrbAnalogToDigitalMode::BOTH);
