/*
 * Declares the Logitech translation, which overrides both id lookups and the labels and leaves
 * attachments to the base class.
 */
#pragma once

#include "orb/input/gamepad/mappings/OrbGamepadMapping.h"

// Logitech pads, whose buttons carry numbers.
class LogitechMapping : public OrbGamepadMapping {
    RT_CLASS(LogitechMapping);

public:
    void initValues() override;
    int32_t getID(int32_t rawID) const override;
    int32_t getRawID(int32_t id) const override;
    std::optional<std::string> getInputLabel(int32_t id) const override;
};
