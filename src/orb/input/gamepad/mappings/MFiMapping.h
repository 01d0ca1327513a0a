/*
 * Declares the MFi translation, overriding the stick setup and both id lookups.
 */
#pragma once

#include "orb/input/gamepad/mappings/OrbGamepadMapping.h"

// MFi controllers.
class MFiMapping : public OrbGamepadMapping {
    RT_CLASS(MFiMapping);

public:
    void initValues() override;
    int32_t getID(int32_t rawID) const override;
    int32_t getRawID(int32_t id) const override;
};
