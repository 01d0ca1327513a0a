/*
 * Allocates a new stick object on each call and fills in its digital settings.
 */
#include "orb/input/gamepad/id/StickRecords.h"

// The ids are plain integers in a row, so a swapped pair compiles unnoticed.
rt::Ref<OrbGamepadAnalogStick> stickRecord(int32_t x, int32_t y, int32_t up, int32_t down, int32_t left, int32_t right,
                                           double threshold, OrbAnalogToDigitalMode mode) {
    auto stick = rt::make<OrbGamepadAnalogStick>(x, y);
    stick->rawUp = up;
    stick->rawDown = down;
    stick->rawLeft = left;
    stick->rawRight = right;
    stick->digitalThreshold = threshold;
    stick->mode = mode;
    return stick;
}
