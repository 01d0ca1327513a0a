#pragma once

#include "orb/input/gamepad/mappings/OrbGamepadMapping.h"

// The left Joy-Con held alone, sideways: its arrow buttons are the face buttons.
class SwitchJoyconLeftMapping : public OrbGamepadMapping {
    RT_CLASS(SwitchJoyconLeftMapping);

public:
    void initValues() override;
    int32_t getID(int32_t rawID) const override;
    int32_t getRawID(int32_t id) const override;
    std::optional<std::string> getInputLabel(int32_t id) const override;
};
