#include "orb/input/gamepad/mappings/MayflashWiiRemoteMapping.h"

#include "orb/input/gamepad/OrbGamepadInputID.h"
#include "orb/input/gamepad/id/MayflashWiiRemoteID.h"
#include "orb/input/gamepad/mappings/WiiRemoteMapping.h"

namespace {

using ID = OrbGamepadInputID;
using Raw = MayflashWiiRemoteID;
using Row = OrbGamepadMapping::Row;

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

}  // namespace

void MayflashWiiRemoteMapping::initValues() { supportsPointer = true; }

OrbGamepadAttachment MayflashWiiRemoteMapping::set_attachment(OrbGamepadAttachment value) {
    useWiiSticks(value, Raw::REMOTE_DPAD, Raw::LEFT_ANALOG_STICK, Raw::RIGHT_ANALOG_STICK);
    return OrbGamepadMapping::set_attachment(value);
}

int32_t MayflashWiiRemoteMapping::getID(int32_t rawID) const {
    const auto lookUp = forAttachment(&MayflashWiiRemoteMapping::getIDDefault, &MayflashWiiRemoteMapping::getIDNunchuk,
                                      &MayflashWiiRemoteMapping::getIDClassicController);
    return (this->*lookUp)(rawID);
}

int32_t MayflashWiiRemoteMapping::getRawID(int32_t id) const {
    const auto lookUp =
        forAttachment(&MayflashWiiRemoteMapping::getRawDefault, &MayflashWiiRemoteMapping::getRawNunchuk,
                      &MayflashWiiRemoteMapping::getRawClassicController);
    return (this->*lookUp)(id);
}

int32_t MayflashWiiRemoteMapping::getIDDefault(int32_t rawID) const { return inputFromRows(kDefault, rawID); }

int32_t MayflashWiiRemoteMapping::getIDNunchuk(int32_t rawID) const {
    if (const int32_t input = inputFromRows(kNunchuk, rawID); input != ID::NONE) return input;
    return directionInput(Raw::LEFT_ANALOG_STICK.get(), rawID, false);
}

int32_t MayflashWiiRemoteMapping::getIDClassicController(int32_t rawID) const { return idFromRows(kClassic, rawID); }

int32_t MayflashWiiRemoteMapping::getRawDefault(int32_t id) const {
    return rawFromRows(kDefault, id, nullptr, nullptr);
}

int32_t MayflashWiiRemoteMapping::getRawNunchuk(int32_t id) const {
    return rawFromRows(kNunchuk, id, Raw::LEFT_ANALOG_STICK.get(), nullptr);
}

int32_t MayflashWiiRemoteMapping::getRawClassicController(int32_t id) const {
    // Every input of the remote-alone table is listed here too, so nothing else has a raw id.
    return rawFromRows(kClassic, id, Raw::LEFT_ANALOG_STICK.get(), Raw::RIGHT_ANALOG_STICK.get());
}

std::optional<std::string> MayflashWiiRemoteMapping::getInputLabel(int32_t id) const {
    if (auto label = WiiRemoteMapping::getWiiInputLabel(id, attachment)) return label;
    return OrbGamepadMapping::getInputLabel(id);
}

RT_REFLECT(MayflashWiiRemoteMapping, "orb.input.gamepad.mappings.MayflashWiiRemoteMapping", OrbGamepadMapping) {
    r.construct([](rt::Args a) {
        return OrbGamepadMapping::create<MayflashWiiRemoteMapping>(
            rt::Convert<std::optional<OrbGamepadAttachment>>::fromValue(a.value(0)));
    });
    r.method("getIDDefault", &MayflashWiiRemoteMapping::getIDDefault);
    r.method("getIDNunchuk", &MayflashWiiRemoteMapping::getIDNunchuk);
    r.method("getIDClassicController", &MayflashWiiRemoteMapping::getIDClassicController);
    r.method("getRawDefault", &MayflashWiiRemoteMapping::getRawDefault);
    r.method("getRawNunchuk", &MayflashWiiRemoteMapping::getRawNunchuk);
    r.method("getRawClassicController", &MayflashWiiRemoteMapping::getRawClassicController);
}
