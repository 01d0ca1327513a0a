#pragma once

#include "orb/input/gamepad/mappings/OrbGamepadMapping.h"

// The Switch Pro Controller, and two Joy-Cons seen as one device.
class SwitchProMapping : public OrbGamepadMapping {
    RT_CLASS(SwitchProMapping);

public:
    void initValues() override;
    int32_t getID(int32_t rawID) const override;
    int32_t getRawID(int32_t id) const override;
    std::optional<std::string> getInputLabel(int32_t id) const override;
};
