/*
 * Translates the raw ids of a single right Joy-Con to logical inputs and back, with labels to
 * match. Rows are tried first, then the directions of its one stick. That stick is stored as the
 * left one, so it drives the left-stick inputs and rightStick stays null.
 */
#include "orb/input/gamepad/mappings/SwitchJoyconRightMapping.h"

#include "orb/input/gamepad/OrbGamepadInputID.h"
#include "orb/input/gamepad/id/SwitchJoyconRightID.h"

namespace {

using ID = OrbGamepadInputID;
using Raw = SwitchJoyconRightID;

// Raw X and B trade places while A and Y keep theirs: pressing Raw::X gives input B, and the label
// for input B is therefore "x". A change to a row needs the same change in kLabels.
constexpr OrbGamepadMapping::Row kRows[] = {
    {ID::A, Raw::A},
    {ID::B, Raw::X},
    {ID::X, Raw::B},
    {ID::Y, Raw::Y},
    {ID::LEFT_SHOULDER, Raw::SL},
    {ID::RIGHT_SHOULDER, Raw::SR},
    {ID::START, Raw::PLUS},
    {ID::LEFT_STICK_CLICK, Raw::LEFT_STICK_CLICK},
    {ID::GUIDE, Raw::HOME},
    {ID::RIGHT_TRIGGER, Raw::ZR},
    {ID::EXTRA_0, Raw::R},
};
constexpr OrbGamepadMapping::Label kLabels[] = {
    {ID::A, "a"},
    {ID::B, "x"},
    {ID::X, "b"},
    {ID::Y, "y"},
    {ID::LEFT_SHOULDER, "sl"},
    {ID::RIGHT_SHOULDER, "sr"},
    {ID::START, "plus"},
    {ID::GUIDE, "home"},
    {ID::RIGHT_TRIGGER, "zr"},
    {ID::EXTRA_0, "r"},
};

}  // namespace

void SwitchJoyconRightMapping::initValues() {
    leftStick = SwitchJoyconRightID::LEFT_ANALOG_STICK;
    supportsMotion = true;
}

int32_t SwitchJoyconRightMapping::getID(int32_t rawID) const { return idFromRows(kRows, rawID); }

// Right-stick direction inputs have no record to look in here, so they give -1.
int32_t SwitchJoyconRightMapping::getRawID(int32_t id) const {
    return rawFromRows(kRows, id, SwitchJoyconRightID::LEFT_ANALOG_STICK.get(), nullptr);
}

std::optional<std::string> SwitchJoyconRightMapping::getInputLabel(int32_t id) const { return labelFrom(kLabels, id); }

RT_REFLECT(SwitchJoyconRightMapping, "orb.input.gamepad.mappings.SwitchJoyconRightMapping", OrbGamepadMapping) {
    r.construct([](rt::Args a) {
        return OrbGamepadMapping::create<SwitchJoyconRightMapping>(
            rt::Convert<std::optional<OrbGamepadAttachment>>::fromValue(a.value(0)));
    });
}
