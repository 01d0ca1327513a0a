/*
 * Translates PS Vita raw ids to logical inputs and back through one row table, with stick
 * directions as the fallback, and supplies labels and axis flips. The sticks stored by initValues
 * are the ones getID searches, while getRawID and isAxisFlipped read the same records straight
 * from PSVitaID. The motion and pointer flags keep their false defaults.
 */
#include "orb/input/gamepad/mappings/PSVitaMapping.h"

#include "orb/input/gamepad/OrbGamepadInputID.h"
#include "orb/input/gamepad/id/PSVitaID.h"

namespace {

using ID = OrbGamepadInputID;
using Raw = PSVitaID;

constexpr OrbGamepadMapping::Row kRows[] = {
    {ID::A, Raw::X},
    {ID::B, Raw::CIRCLE},
    {ID::X, Raw::SQUARE},
    {ID::Y, Raw::TRIANGLE},
    {ID::LEFT_SHOULDER, Raw::L},
    {ID::RIGHT_SHOULDER, Raw::R},
    {ID::BACK, Raw::SELECT},
    {ID::START, Raw::START},
    {ID::DPAD_UP, Raw::DPAD_UP},
    {ID::DPAD_DOWN, Raw::DPAD_DOWN},
    {ID::DPAD_LEFT, Raw::DPAD_LEFT},
    {ID::DPAD_RIGHT, Raw::DPAD_RIGHT},
};
// START has a row above but no entry here, so its label comes from the base class.
constexpr OrbGamepadMapping::Label kLabels[] = {
    {ID::A, "x"},         {ID::B, "circle"},         {ID::X, "square"},
    {ID::Y, "triangle"},  {ID::LEFT_SHOULDER, "l1"}, {ID::RIGHT_SHOULDER, "r1"},
    {ID::BACK, "select"}, {ID::LEFT_TRIGGER, "l2"},  {ID::RIGHT_TRIGGER, "r2"},
};

}  // namespace

void PSVitaMapping::initValues() {
    leftStick = PSVitaID::LEFT_ANALOG_STICK;
    rightStick = PSVitaID::RIGHT_ANALOG_STICK;
}

int32_t PSVitaMapping::getID(int32_t rawID) const { return idFromRows(kRows, rawID); }

int32_t PSVitaMapping::getRawID(int32_t id) const {
    return rawFromRows(kRows, id, PSVitaID::LEFT_ANALOG_STICK.get(), PSVitaID::RIGHT_ANALOG_STICK.get());
}

// Compares with the y axis of each stick record, so other axis ids answer false. Both records must
// exist before the first call, as they are dereferenced here.
bool PSVitaMapping::isAxisFlipped(int32_t axisID) const {
    return axisID == PSVitaID::LEFT_ANALOG_STICK->y || axisID == PSVitaID::RIGHT_ANALOG_STICK->y;
}

std::optional<std::string> PSVitaMapping::getInputLabel(int32_t id) const { return labelFrom(kLabels, id); }

RT_REFLECT(PSVitaMapping, "orb.input.gamepad.mappings.PSVitaMapping", OrbGamepadMapping) {
    r.construct([](rt::Args a) {
        return OrbGamepadMapping::create<PSVitaMapping>(
            rt::Convert<std::optional<OrbGamepadAttachment>>::fromValue(a.value(0)));
    });
}
