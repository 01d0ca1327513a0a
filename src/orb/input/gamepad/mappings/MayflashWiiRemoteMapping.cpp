/*
 * Supplies the Mayflash adapter's three button tables and its stick records to WiiFamilyMapping,
 * which holds the lookups per attachment. This file adds only the data, the pointer flag and the
 * script registration.
 */
#include "orb/input/gamepad/mappings/MayflashWiiRemoteMapping.h"

#include "orb/input/gamepad/OrbGamepadInputID.h"
#include "orb/input/gamepad/id/MayflashWiiRemoteID.h"

namespace {

using ID = OrbGamepadInputID;
using Raw = MayflashWiiRemoteID;
using Row = OrbGamepadMapping::Row;

// The bare remote has no shoulder, trigger or stick click rows, so those inputs are not in its
// table.
constexpr Row kDefault[] = {
    {ID::A, Raw::REMOTE_A},
    {ID::B, Raw::REMOTE_B},
    {ID::X, Raw::REMOTE_ONE},
    {ID::Y, Raw::REMOTE_TWO},
    {ID::BACK, Raw::REMOTE_MINUS},
    {ID::START, Raw::REMOTE_PLUS},
    {ID::GUIDE, Raw::REMOTE_HOME},
    {ID::DPAD_UP, Raw::REMOTE_DPAD_UP},
    {ID::DPAD_DOWN, Raw::REMOTE_DPAD_DOWN},
    {ID::DPAD_LEFT, Raw::REMOTE_DPAD_LEFT},
    {ID::DPAD_RIGHT, Raw::REMOTE_DPAD_RIGHT},
};

// C and Z serve as left shoulder and left trigger; there is no right-hand counterpart. The pointer
// rows are one-way: the axes can be looked up by input, but their raw ids do not translate back.
constexpr Row kNunchuk[] = {
    {ID::A, Raw::NUNCHUK_A},
    {ID::B, Raw::NUNCHUK_B},
    {ID::X, Raw::NUNCHUK_ONE},
    {ID::Y, Raw::NUNCHUK_TWO},
    {ID::LEFT_SHOULDER, Raw::NUNCHUK_C},
    {ID::BACK, Raw::NUNCHUK_MINUS},
    {ID::START, Raw::NUNCHUK_PLUS},
    {ID::GUIDE, Raw::NUNCHUK_HOME},
    {ID::DPAD_UP, Raw::NUNCHUK_DPAD_UP},
    {ID::DPAD_DOWN, Raw::NUNCHUK_DPAD_DOWN},
    {ID::DPAD_LEFT, Raw::NUNCHUK_DPAD_LEFT},
    {ID::DPAD_RIGHT, Raw::NUNCHUK_DPAD_RIGHT},
    {ID::LEFT_TRIGGER, Raw::NUNCHUK_Z},
    {ID::POINTER_X, Raw::NUNCHUK_POINTER_X, false},
    {ID::POINTER_Y, Raw::NUNCHUK_POINTER_Y, false},
};

// A and B are crossed, and so are X and Y, because the Classic Controller has B at the bottom
// where the logical layout has A. ZL and ZR act as shoulders, L and R as triggers.
constexpr Row kClassic[] = {
    {ID::A, Raw::CLASSIC_B},
    {ID::B, Raw::CLASSIC_A},
    {ID::X, Raw::CLASSIC_Y},
    {ID::Y, Raw::CLASSIC_X},
    {ID::LEFT_SHOULDER, Raw::CLASSIC_ZL},
    {ID::RIGHT_SHOULDER, Raw::CLASSIC_ZR},
    {ID::BACK, Raw::CLASSIC_SELECT},
    {ID::START, Raw::CLASSIC_START},
    {ID::GUIDE, Raw::CLASSIC_HOME},
    {ID::DPAD_UP, Raw::CLASSIC_DPAD_UP},
    {ID::DPAD_DOWN, Raw::CLASSIC_DPAD_DOWN},
    {ID::DPAD_LEFT, Raw::CLASSIC_DPAD_LEFT},
    {ID::DPAD_RIGHT, Raw::CLASSIC_DPAD_RIGHT},
    {ID::LEFT_TRIGGER, Raw::CLASSIC_L},
    {ID::RIGHT_TRIGGER, Raw::CLASSIC_R},
    {ID::EXTRA_0, Raw::CLASSIC_ONE, false},
    {ID::EXTRA_1, Raw::CLASSIC_TWO, false},
};

// Built on the first call instead of at program start, since the stick records are statics of
// another source file and the order of initialization between files is not fixed. The object then
// lives until the program ends, so a reference to it stays valid.
const WiiFamilyMapping::Model& model() {
    static const WiiFamilyMapping::Model tables{kDefault, kNunchuk, kClassic, Raw::REMOTE_DPAD, Raw::LEFT_ANALOG_STICK,
                                               Raw::RIGHT_ANALOG_STICK};
    return tables;
}

}  // namespace

MayflashWiiRemoteMapping::MayflashWiiRemoteMapping() : WiiFamilyMapping(model()) {}

// Sets no sticks, unlike the single-table mappings; the stick records went to the base class with
// the model.
void MayflashWiiRemoteMapping::initValues() { supportsPointer = true; }

RT_REFLECT(MayflashWiiRemoteMapping, "orb.input.gamepad.mappings.MayflashWiiRemoteMapping", OrbGamepadMapping) {
    r.construct([](rt::Args a) {
        return OrbGamepadMapping::create<MayflashWiiRemoteMapping>(
            rt::Convert<std::optional<OrbGamepadAttachment>>::fromValue(a.value(0)));
    });
    // The registered parent is OrbGamepadMapping, not WiiFamilyMapping, so the per-attachment
    // methods are listed here by hand.
    r.method("getIDDefault", &WiiFamilyMapping::getIDDefault);
    r.method("getIDNunchuk", &WiiFamilyMapping::getIDNunchuk);
    r.method("getIDClassicController", &WiiFamilyMapping::getIDClassicController);
    r.method("getRawDefault", &WiiFamilyMapping::getRawDefault);
    r.method("getRawNunchuk", &WiiFamilyMapping::getRawNunchuk);
    r.method("getRawClassicController", &WiiFamilyMapping::getRawClassicController);
}
