#pragma once

#include "orb/input/gamepad/mappings/OrbGamepadMapping.h"

// PS4 controllers; they name their buttons themselves ("x", "circle", "share"...).
class PS4Mapping : public OrbGamepadMapping {
    RT_CLASS(PS4Mapping);

public:
    void initValues() override;
    int32_t getID(int32_t rawID) const override;
    int32_t getRawID(int32_t id) const override;
    std::optional<std::string> getInputLabel(int32_t id) const override;
};
