#pragma once

#include "orb/input/gamepad/mappings/OrbGamepadMapping.h"

// The PS Vita; its sticks report y upside down.
class PSVitaMapping : public OrbGamepadMapping {
    RT_CLASS(PSVitaMapping);

public:
    void initValues() override;
    int32_t getID(int32_t rawID) const override;
    int32_t getRawID(int32_t id) const override;
    bool isAxisFlipped(int32_t axisID) const override;
    std::optional<std::string> getInputLabel(int32_t id) const override;
};
