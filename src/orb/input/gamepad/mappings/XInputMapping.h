#pragma once

#include "orb/input/gamepad/mappings/OrbGamepadMapping.h"

// XInput controllers, and every controller whose model is not recognised.
class XInputMapping : public OrbGamepadMapping {
    RT_CLASS(XInputMapping);

public:
    void initValues() override;
    int32_t getID(int32_t rawID) const override;
    int32_t getRawID(int32_t id) const override;
};
