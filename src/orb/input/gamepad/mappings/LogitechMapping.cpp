/*
 * Translates between logical inputs and Logitech raw ids with one table read in both directions,
 * and names the buttons by their printed numbers. The lookups themselves live in
 * OrbGamepadMapping.
 */
#include "orb/input/gamepad/mappings/LogitechMapping.h"

#include "orb/input/gamepad/OrbGamepadInputID.h"
#include "orb/input/gamepad/id/LogitechID.h"

namespace {

using ID = OrbGamepadInputID;
using Raw = LogitechID;

// Raw TWO gives A through getID, and A gives TWO through getRawID. The triggers are ordinary
// two-way rows here.
constexpr OrbGamepadMapping::Row kRows[] = {
    {ID::A, Raw::TWO},
    {ID::B, Raw::THREE},
    {ID::X, Raw::ONE},
    {ID::Y, Raw::FOUR},
    {ID::LEFT_SHOULDER, Raw::FIVE},
    {ID::RIGHT_SHOULDER, Raw::SIX},
    {ID::BACK, Raw::NINE},
    {ID::START, Raw::TEN},
    {ID::LEFT_STICK_CLICK, Raw::LEFT_STICK_CLICK},
    {ID::RIGHT_STICK_CLICK, Raw::RIGHT_STICK_CLICK},
    {ID::GUIDE, Raw::LOGITECH},
    {ID::DPAD_UP, Raw::DPAD_UP},
    {ID::DPAD_DOWN, Raw::DPAD_DOWN},
    {ID::DPAD_LEFT, Raw::DPAD_LEFT},
    {ID::DPAD_RIGHT, Raw::DPAD_RIGHT},
    {ID::LEFT_TRIGGER, Raw::SEVEN},
    {ID::RIGHT_TRIGGER, Raw::EIGHT},
};
// Inputs left out fall back to the common names: DPAD_UP reads "up", LEFT_STICK_CLICK reads
// "ls-click".
constexpr OrbGamepadMapping::Label kLabels[] = {
    {ID::A, "2"},
    {ID::B, "3"},
    {ID::X, "1"},
    {ID::Y, "4"},
    {ID::LEFT_SHOULDER, "5"},
    {ID::RIGHT_SHOULDER, "6"},
    {ID::BACK, "9"},
    {ID::START, "10"},
    {ID::GUIDE, "logitech"},
    {ID::LEFT_TRIGGER, "7"},
    {ID::RIGHT_TRIGGER, "8"},
};

}  // namespace

// Fills the sticks that getAnalogStick and getID read; while they are null, stick directions
// translate to NONE.
void LogitechMapping::initValues() {
    leftStick = LogitechID::LEFT_ANALOG_STICK;
    rightStick = LogitechID::RIGHT_ANALOG_STICK;
}

int32_t LogitechMapping::getID(int32_t rawID) const { return idFromRows(kRows, rawID); }

// Uses the shared records directly, so replacing leftStick or rightStick on the mapping changes
// getID but not this method.
int32_t LogitechMapping::getRawID(int32_t id) const {
    return rawFromRows(kRows, id, LogitechID::LEFT_ANALOG_STICK.get(), LogitechID::RIGHT_ANALOG_STICK.get());
}

std::optional<std::string> LogitechMapping::getInputLabel(int32_t id) const { return labelFrom(kLabels, id); }

RT_REFLECT(LogitechMapping, "orb.input.gamepad.mappings.LogitechMapping", OrbGamepadMapping) {
    r.construct([](rt::Args a) {
        return OrbGamepadMapping::create<LogitechMapping>(
            rt::Convert<std::optional<OrbGamepadAttachment>>::fromValue(a.value(0)));
    });
}
