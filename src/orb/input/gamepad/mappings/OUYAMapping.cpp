/*
 * Translates between logical inputs and OUYA raw ids with one table, and labels the face buttons
 * by the letters O, U, Y and A.
 */
#include "orb/input/gamepad/mappings/OUYAMapping.h"

#include "orb/input/gamepad/OrbGamepadInputID.h"
#include "orb/input/gamepad/id/OUYAID.h"

namespace {

using ID = OrbGamepadInputID;
using Raw = OUYAID;

// Letters do not line up: raw O is logical A, and raw A is logical B. BACK and START have no row,
// so getRawID gives -1 for them and they get no label.
constexpr OrbGamepadMapping::Row kRows[] = {
    {ID::A, Raw::O},
    {ID::B, Raw::A},
    {ID::X, Raw::U},
    {ID::Y, Raw::Y},
    {ID::LEFT_SHOULDER, Raw::LB},
    {ID::RIGHT_SHOULDER, Raw::RB},
    {ID::LEFT_STICK_CLICK, Raw::LEFT_STICK_CLICK},
    {ID::RIGHT_STICK_CLICK, Raw::RIGHT_STICK_CLICK},
    {ID::GUIDE, Raw::HOME},
    {ID::DPAD_UP, Raw::DPAD_UP},
    {ID::DPAD_DOWN, Raw::DPAD_DOWN},
    {ID::DPAD_LEFT, Raw::DPAD_LEFT},
    {ID::DPAD_RIGHT, Raw::DPAD_RIGHT},
    {ID::LEFT_TRIGGER, Raw::LEFT_TRIGGER},
    {ID::RIGHT_TRIGGER, Raw::RIGHT_TRIGGER},
};
// Anything not listed takes the common name, for example "lb" for the left shoulder.
constexpr OrbGamepadMapping::Label kLabels[] = {
    {ID::A, "o"}, {ID::B, "a"}, {ID::X, "u"}, {ID::Y, "y"}, {ID::GUIDE, "home"},
};

}  // namespace

// getID needs these members for stick directions; getRawID reads the shared records instead.
void OUYAMapping::initValues() {
    leftStick = OUYAID::LEFT_ANALOG_STICK;
    rightStick = OUYAID::RIGHT_ANALOG_STICK;
}

int32_t OUYAMapping::getID(int32_t rawID) const { return idFromRows(kRows, rawID); }

int32_t OUYAMapping::getRawID(int32_t id) const {
    return rawFromRows(kRows, id, OUYAID::LEFT_ANALOG_STICK.get(), OUYAID::RIGHT_ANALOG_STICK.get());
}

std::optional<std::string> OUYAMapping::getInputLabel(int32_t id) const { return labelFrom(kLabels, id); }

RT_REFLECT(OUYAMapping, "orb.input.gamepad.mappings.OUYAMapping", OrbGamepadMapping) {
    r.construct([](rt::Args a) {
        return OrbGamepadMapping::create<OUYAMapping>(
            rt::Convert<std::optional<OrbGamepadAttachment>>::fromValue(a.value(0)));
    });
}
