/*
 * Translates the raw ids of a single left Joy-Con to logical inputs and back, and labels each
 * input with the button that triggers it. The row table is searched first in both directions, then
 * the one stick, which counts as the left stick. The right stick stays null.
 */
#include "orb/input/gamepad/mappings/SwitchJoyconLeftMapping.h"

#include "orb/input/gamepad/OrbGamepadInputID.h"
#include "orb/input/gamepad/id/SwitchJoyconLeftID.h"

namespace {

using ID = OrbGamepadInputID;
using Raw = SwitchJoyconLeftID;

// The arrows act as face buttons: Raw::DOWN becomes A, whose label is "down". There are no DPAD
// rows, so getRawID(DPAD_UP) finds nothing and gives -1.
constexpr OrbGamepadMapping::Row kRows[] = {
    {ID::A, Raw::DOWN},           {ID::B, Raw::RIGHT},
    {ID::X, Raw::LEFT},           {ID::Y, Raw::UP},
    {ID::LEFT_SHOULDER, Raw::SL}, {ID::RIGHT_SHOULDER, Raw::SR},
    {ID::START, Raw::MINUS},      {ID::LEFT_STICK_CLICK, Raw::LEFT_STICK_CLICK},
    {ID::LEFT_TRIGGER, Raw::ZL},  {ID::EXTRA_0, Raw::L},
};
constexpr OrbGamepadMapping::Label kLabels[] = {
    {ID::A, "down"},      {ID::B, "right"},          {ID::X, "left"},
    {ID::Y, "up"},        {ID::LEFT_SHOULDER, "sl"}, {ID::RIGHT_SHOULDER, "sr"},
    {ID::START, "minus"}, {ID::LEFT_TRIGGER, "zl"},  {ID::EXTRA_0, "l"},
};

}  // namespace

void SwitchJoyconLeftMapping::initValues() {
    leftStick = SwitchJoyconLeftID::LEFT_ANALOG_STICK;
    supportsMotion = true;
}

int32_t SwitchJoyconLeftMapping::getID(int32_t rawID) const { return idFromRows(kRows, rawID); }

// With null for the right stick, the four right-stick direction inputs have no raw id and give -1.
int32_t SwitchJoyconLeftMapping::getRawID(int32_t id) const {
    return rawFromRows(kRows, id, SwitchJoyconLeftID::LEFT_ANALOG_STICK.get(), nullptr);
}

std::optional<std::string> SwitchJoyconLeftMapping::getInputLabel(int32_t id) const { return labelFrom(kLabels, id); }

RT_REFLECT(SwitchJoyconLeftMapping, "orb.input.gamepad.mappings.SwitchJoyconLeftMapping", OrbGamepadMapping) {
    r.construct([](rt::Args a) {
        return OrbGamepadMapping::create<SwitchJoyconLeftMapping>(
            rt::Convert<std::optional<OrbGamepadAttachment>>::fromValue(a.value(0)));
    });
}
