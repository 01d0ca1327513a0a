/*
 * Translates between the raw button numbers of an XInput controller and the engine's own gamepad
 * IDs. One constant table serves both directions, so a row added there changes getID and getRawID
 * together. The sticks stand outside the table: initValues stores them, and getRawID hands their
 * raw values to the shared lookup separately.
 */
#include "orb/input/gamepad/mappings/XInputMapping.h"

#include "orb/input/gamepad/OrbGamepadInputID.h"
#include "orb/input/gamepad/id/XInputID.h"

namespace {

using ID = OrbGamepadInputID;
using Raw = XInputID;

constexpr OrbGamepadMapping::Row kRows[] = {
    {ID::A, Raw::A},
    {ID::B, Raw::B},
    {ID::X, Raw::X},
    {ID::Y, Raw::Y},
    {ID::LEFT_SHOULDER, Raw::LB},
    {ID::RIGHT_SHOULDER, Raw::RB},
    {ID::BACK, Raw::BACK},
    {ID::START, Raw::START},
    {ID::LEFT_STICK_CLICK, Raw::LEFT_STICK_CLICK},
    {ID::RIGHT_STICK_CLICK, Raw::RIGHT_STICK_CLICK},
    {ID::GUIDE, Raw::GUIDE},
    {ID::DPAD_UP, Raw::DPAD_UP},
    {ID::DPAD_DOWN, Raw::DPAD_DOWN},
    {ID::DPAD_LEFT, Raw::DPAD_LEFT},
    {ID::DPAD_RIGHT, Raw::DPAD_RIGHT},
    {ID::LEFT_TRIGGER, Raw::LEFT_TRIGGER},
    {ID::RIGHT_TRIGGER, Raw::RIGHT_TRIGGER},
};

}  // namespace

void XInputMapping::initValues() {
    leftStick = XInputID::LEFT_ANALOG_STICK;
    rightStick = XInputID::RIGHT_ANALOG_STICK;
}

int32_t XInputMapping::getID(int32_t rawID) const { return idFromRows(kRows, rawID); }

// The sticks have no row in kRows, so their raw numbers travel beside the table; getID passes the
// table alone.
int32_t XInputMapping::getRawID(int32_t id) const {
    return rawFromRows(kRows, id, XInputID::LEFT_ANALOG_STICK.get(), XInputID::RIGHT_ANALOG_STICK.get());
}

RT_REFLECT(XInputMapping, "orb.input.gamepad.mappings.XInputMapping", OrbGamepadMapping) {
    r.construct([](rt::Args a) {
        return OrbGamepadMapping::create<XInputMapping>(
            rt::Convert<std::optional<OrbGamepadAttachment>>::fromValue(a.value(0)));
    });
}
