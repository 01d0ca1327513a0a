/*
 * Translates PS4 raw control ids to logical inputs and back, and names the buttons. One row table
 * serves both getID and getRawID, which keeps the two directions in step; the stick records of
 * PS4ID are tried when no row matches. Labels have their own table, keyed by logical input, and an
 * input without an entry there takes the base label.
 */
#include "orb/input/gamepad/mappings/PS4Mapping.h"

#include "orb/input/gamepad/OrbGamepadInputID.h"
#include "orb/input/gamepad/id/PS4ID.h"

namespace {

using ID = OrbGamepadInputID;
using Raw = PS4ID;

// The two rows marked false answer getRawID only: LEFT_TRIGGER gives Raw::L2, but getID skips that
// row for L2 and goes on to the stick directions.
constexpr OrbGamepadMapping::Row kRows[] = {
    {ID::A, Raw::X},
    {ID::B, Raw::CIRCLE},
    {ID::X, Raw::SQUARE},
    {ID::Y, Raw::TRIANGLE},
    {ID::LEFT_SHOULDER, Raw::L1},
    {ID::RIGHT_SHOULDER, Raw::R1},
    {ID::BACK, Raw::SHARE},
    {ID::START, Raw::OPTIONS},
    {ID::LEFT_STICK_CLICK, Raw::LEFT_STICK_CLICK},
    {ID::RIGHT_STICK_CLICK, Raw::RIGHT_STICK_CLICK},
    {ID::GUIDE, Raw::PS},
    {ID::DPAD_UP, Raw::DPAD_UP},
    {ID::DPAD_DOWN, Raw::DPAD_DOWN},
    {ID::DPAD_LEFT, Raw::DPAD_LEFT},
    {ID::DPAD_RIGHT, Raw::DPAD_RIGHT},
    {ID::LEFT_TRIGGER, Raw::L2, false},
    {ID::RIGHT_TRIGGER, Raw::R2, false},
};
constexpr OrbGamepadMapping::Label kLabels[] = {
    {ID::A, "x"},
    {ID::B, "circle"},
    {ID::X, "square"},
    {ID::Y, "triangle"},
    {ID::LEFT_SHOULDER, "l1"},
    {ID::RIGHT_SHOULDER, "r1"},
    {ID::BACK, "share"},
    {ID::START, "options"},
    {ID::GUIDE, "ps"},
    {ID::LEFT_TRIGGER, "l2"},
    {ID::RIGHT_TRIGGER, "r2"},
};

}  // namespace

void PS4Mapping::initValues() {
    leftStick = PS4ID::LEFT_ANALOG_STICK;
    rightStick = PS4ID::RIGHT_ANALOG_STICK;
    supportsMotion = true;
    supportsPointer = true;
}

int32_t PS4Mapping::getID(int32_t rawID) const { return idFromRows(kRows, rawID); }

// Reads the PS4ID records rather than leftStick and rightStick, so the answer does not depend on
// initValues having run.
int32_t PS4Mapping::getRawID(int32_t id) const {
    return rawFromRows(kRows, id, PS4ID::LEFT_ANALOG_STICK.get(), PS4ID::RIGHT_ANALOG_STICK.get());
}

std::optional<std::string> PS4Mapping::getInputLabel(int32_t id) const { return labelFrom(kLabels, id); }

RT_REFLECT(PS4Mapping, "orb.input.gamepad.mappings.PS4Mapping", OrbGamepadMapping) {
    r.construct([](rt::Args a) {
        return OrbGamepadMapping::create<PS4Mapping>(
            rt::Convert<std::optional<OrbGamepadAttachment>>::fromValue(a.value(0)));
    });
}
