#pragma once

#include <optional>
#include <string>

#include "orb/input/gamepad/mappings/OrbGamepadMapping.h"

// The Mayflash Wii Remote adapter: like the Wii Remote, one table per attachment, with a
// pointer instead of motion.
class MayflashWiiRemoteMapping : public OrbGamepadMapping {
    RT_CLASS(MayflashWiiRemoteMapping);

public:
    void initValues() override;
    int32_t getID(int32_t rawID) const override;
    int32_t getRawID(int32_t id) const override;
    OrbGamepadAttachment set_attachment(OrbGamepadAttachment value) override;
    std::optional<std::string> getInputLabel(int32_t id) const override;

    int32_t getIDDefault(int32_t rawID) const;
    int32_t getIDNunchuk(int32_t rawID) const;
    int32_t getIDClassicController(int32_t rawID) const;
    int32_t getRawDefault(int32_t id) const;
    int32_t getRawNunchuk(int32_t id) const;
    int32_t getRawClassicController(int32_t id) const;
};
