/*
 * Translates Switch Pro raw ids to logical inputs and back, and names the buttons. Both directions
 * read one row table and fall back to the two stick records of SwitchProID. The label table is
 * keyed by logical input but holds the name of the raw button in the matching row, so the two
 * tables must change together.
 */
#include "orb/input/gamepad/mappings/SwitchProMapping.h"

#include "orb/input/gamepad/OrbGamepadInputID.h"
#include "orb/input/gamepad/id/SwitchProID.h"

namespace {

using ID = OrbGamepadInputID;
using Raw = SwitchProID;

// A and B trade places, as do X and Y: Raw::B becomes input A, and input A is labelled "b". All
// rows are reversible, so the triggers ZL and ZR answer getID as well as getRawID.
constexpr OrbGamepadMapping::Row kRows[] = {
    {ID::A, Raw::B},
    {ID::B, Raw::A},
    {ID::X, Raw::Y},
    {ID::Y, Raw::X},
    {ID::LEFT_SHOULDER, Raw::L},
    {ID::RIGHT_SHOULDER, Raw::R},
    {ID::BACK, Raw::MINUS},
    {ID::START, Raw::PLUS},
    {ID::LEFT_STICK_CLICK, Raw::LEFT_STICK_CLICK},
    {ID::RIGHT_STICK_CLICK, Raw::RIGHT_STICK_CLICK},
    {ID::GUIDE, Raw::HOME},
    {ID::DPAD_UP, Raw::DPAD_UP},
    {ID::DPAD_DOWN, Raw::DPAD_DOWN},
    {ID::DPAD_LEFT, Raw::DPAD_LEFT},
    {ID::DPAD_RIGHT, Raw::DPAD_RIGHT},
    {ID::LEFT_TRIGGER, Raw::ZL},
    {ID::RIGHT_TRIGGER, Raw::ZR},
    {ID::EXTRA_0, Raw::CAPTURE},
};
constexpr OrbGamepadMapping::Label kLabels[] = {
    {ID::A, "b"},
    {ID::B, "a"},
    {ID::X, "y"},
    {ID::Y, "x"},
    {ID::LEFT_SHOULDER, "l"},
    {ID::RIGHT_SHOULDER, "r"},
    {ID::BACK, "minus"},
    {ID::START, "plus"},
    {ID::GUIDE, "home"},
    {ID::LEFT_TRIGGER, "zl"},
    {ID::RIGHT_TRIGGER, "zr"},
    {ID::EXTRA_0, "capture"},
};

}  // namespace

void SwitchProMapping::initValues() {
    leftStick = SwitchProID::LEFT_ANALOG_STICK;
    rightStick = SwitchProID::RIGHT_ANALOG_STICK;
    supportsMotion = true;
}

int32_t SwitchProMapping::getID(int32_t rawID) const { return idFromRows(kRows, rawID); }

// Takes the sticks from SwitchProID, so it also works on a map whose initValues has not run; getID
// searches the map's own sticks instead.
int32_t SwitchProMapping::getRawID(int32_t id) const {
    return rawFromRows(kRows, id, SwitchProID::LEFT_ANALOG_STICK.get(), SwitchProID::RIGHT_ANALOG_STICK.get());
}

std::optional<std::string> SwitchProMapping::getInputLabel(int32_t id) const { return labelFrom(kLabels, id); }

RT_REFLECT(SwitchProMapping, "orb.input.gamepad.mappings.SwitchProMapping", OrbGamepadMapping) {
    r.construct([](rt::Args a) {
        return OrbGamepadMapping::create<SwitchProMapping>(
            rt::Convert<std::optional<OrbGamepadAttachment>>::fromValue(a.value(0)));
    });
}
