/*
 * Translates between logical inputs and MFi raw ids with one table and the two stick records.
 * There is no label table, so the common names of OrbGamepadMapping apply.
 */
#include "orb/input/gamepad/mappings/MFiMapping.h"

#include "orb/input/gamepad/OrbGamepadInputID.h"
#include "orb/input/gamepad/id/MFiID.h"

namespace {

using ID = OrbGamepadInputID;
using Raw = MFiID;

// The false on the trigger rows makes them one-way: getRawID(LEFT_TRIGGER) finds the raw id, but
// getID skips the row when going back.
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
    {ID::LEFT_TRIGGER, Raw::LEFT_TRIGGER, false},
    {ID::RIGHT_TRIGGER, Raw::RIGHT_TRIGGER, false},
};

}  // namespace

// Must run before stick directions can be translated by getID, which reads these members.
void MFiMapping::initValues() {
    leftStick = MFiID::LEFT_ANALOG_STICK;
    rightStick = MFiID::RIGHT_ANALOG_STICK;
}

int32_t MFiMapping::getID(int32_t rawID) const { return idFromRows(kRows, rawID); }

int32_t MFiMapping::getRawID(int32_t id) const {
    return rawFromRows(kRows, id, MFiID::LEFT_ANALOG_STICK.get(), MFiID::RIGHT_ANALOG_STICK.get());
}

RT_REFLECT(MFiMapping, "orb.input.gamepad.mappings.MFiMapping", OrbGamepadMapping) {
    r.construct([](rt::Args a) {
        return OrbGamepadMapping::create<MFiMapping>(
            rt::Convert<std::optional<OrbGamepadAttachment>>::fromValue(a.value(0)));
    });
}
