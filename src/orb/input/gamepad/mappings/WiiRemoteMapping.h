#pragma once

#include <optional>
#include <string>

#include "orb/input/gamepad/mappings/OrbGamepadMapping.h"

// The Wii Remote, alone or with a Nunchuk or a Classic Controller: one table per attachment,
// and sticks that follow the attachment.
class WiiRemoteMapping : public OrbGamepadMapping {
    RT_CLASS(WiiRemoteMapping);

public:
    void initValues() override;
    int32_t getID(int32_t rawID) const override;
    int32_t getRawID(int32_t id) const override;
    bool isAxisFlipped(int32_t axisID) const override;
    bool isAxisForMotion(int32_t axisID) const override;
    OrbGamepadAttachment set_attachment(OrbGamepadAttachment value) override;
    std::optional<std::string> getInputLabel(int32_t id) const override;

    int32_t getIDDefault(int32_t rawID) const;
    int32_t getIDNunchuk(int32_t rawID) const;
    int32_t getIDClassicController(int32_t rawID) const;
    int32_t getRawDefault(int32_t id) const;
    int32_t getRawNunchuk(int32_t id) const;
    int32_t getRawClassicController(int32_t id) const;

    // The Wii family's own labels under an attachment; also used by the adapter's map.
    static std::optional<std::string> getWiiInputLabel(int32_t id, OrbGamepadAttachment attachment);
    static std::optional<std::string> getLabelDefault(int32_t id);
    static std::optional<std::string> getLabelNunchuk(int32_t id);
    static std::optional<std::string> getLabelClassicController(int32_t id);
};
