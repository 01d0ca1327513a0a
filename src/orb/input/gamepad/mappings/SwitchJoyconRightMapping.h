/*
 * Declares a mapping that overrides both id lookups and the labels; axis and attachment handling
 * stay with the base class.
 */
#pragma once

#include "orb/input/gamepad/mappings/OrbGamepadMapping.h"

// The right Joy-Con held alone, sideways.
class SwitchJoyconRightMapping : public OrbGamepadMapping {
    RT_CLASS(SwitchJoyconRightMapping);

public:
    void initValues() override;
    int32_t getID(int32_t rawID) const override;
    int32_t getRawID(int32_t id) const override;
    std::optional<std::string> getInputLabel(int32_t id) const override;
};
