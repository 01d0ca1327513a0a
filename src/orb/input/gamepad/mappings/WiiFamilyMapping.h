#pragma once

#include <optional>
#include <span>
#include <string>

#include "orb/input/gamepad/mappings/OrbGamepadMapping.h"

// What the Wii Remote and the Mayflash adapter share: one table per attachment (none, Nunchuk,
// Classic Controller), sticks that follow the attachment, and the Wii family's labels. Each
// model gives its tables and stick records.
class WiiFamilyMapping : public OrbGamepadMapping {
public:
    int32_t getID(int32_t rawID) const override;
    int32_t getRawID(int32_t id) const override;
    OrbGamepadAttachment set_attachment(OrbGamepadAttachment value) override;
    std::optional<std::string> getInputLabel(int32_t id) const override;

    int32_t getIDDefault(int32_t rawID) const;
    // The Nunchuk table, then the directions of the model's left stick record.
    int32_t getIDNunchuk(int32_t rawID) const;
    // The Classic Controller table, then the directions of the map's own sticks.
    int32_t getIDClassicController(int32_t rawID) const;
    int32_t getRawDefault(int32_t id) const;
    int32_t getRawNunchuk(int32_t id) const;
    int32_t getRawClassicController(int32_t id) const;

    // The Wii family's own labels under an attachment: "minus", "plus" and "home" for the menu
    // buttons whatever is attached, then the attachment's labels.
    static std::optional<std::string> getWiiInputLabel(int32_t id, OrbGamepadAttachment attachment);
    static std::optional<std::string> getLabelDefault(int32_t id);
    static std::optional<std::string> getLabelNunchuk(int32_t id);
    static std::optional<std::string> getLabelClassicController(int32_t id);

    // A model's tables and stick records (the remote's cross pad and the two analog sticks).
    struct Model {
        std::span<const Row> alone, nunchuk, classic;
        const rt::Ref<OrbGamepadAnalogStick>&dpad, &left, &right;
    };

protected:
    explicit WiiFamilyMapping(const Model& model) : model_(model) {}

private:
    const Model& model_;
};
