/*
 * Translates Wii Remote raw ids to logical inputs and back, alone or with a Nunchuk or Classic
 * Controller attached. Each of the three states has its own row table, since the same logical
 * input has a separately named raw id in each. getID and getRawID choose a lookup by attachment,
 * while the per-attachment lookups can also be called directly. Labels check the menu buttons
 * first, then the attachment's table, then the base class. Attachment changes must go through
 * set_attachment so that the sticks change too.
 */
#include "orb/input/gamepad/mappings/WiiRemoteMapping.h"

#include "orb/input/gamepad/OrbGamepadInputID.h"
#include "orb/input/gamepad/id/WiiRemoteID.h"

namespace {

using ID = OrbGamepadInputID;
using Raw = WiiRemoteID;
using Row = OrbGamepadMapping::Row;
using Label = OrbGamepadMapping::Label;

// Tilt rows are one-way: getRawID(TILT_PITCH) gives Raw::REMOTE_TILT_PITCH, but getID passes over
// the row and gives NONE, because the lookup without attachment tries no sticks.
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
    {ID::TILT_PITCH, Raw::REMOTE_TILT_PITCH, false},
    {ID::TILT_ROLL, Raw::REMOTE_TILT_ROLL, false},
};

constexpr Row kNunchuk[] = {
    {ID::A, Raw::NUNCHUK_A},
    {ID::B, Raw::NUNCHUK_B},
    {ID::X, Raw::NUNCHUK_ONE},
    {ID::Y, Raw::NUNCHUK_TWO},
    {ID::LEFT_SHOULDER, Raw::NUNCHUK_C},
    {ID::LEFT_TRIGGER, Raw::NUNCHUK_Z},
    {ID::BACK, Raw::NUNCHUK_MINUS},
    {ID::START, Raw::NUNCHUK_PLUS},
    {ID::GUIDE, Raw::NUNCHUK_HOME},
    {ID::DPAD_UP, Raw::NUNCHUK_DPAD_UP},
    {ID::DPAD_DOWN, Raw::NUNCHUK_DPAD_DOWN},
    {ID::DPAD_LEFT, Raw::NUNCHUK_DPAD_LEFT},
    {ID::DPAD_RIGHT, Raw::NUNCHUK_DPAD_RIGHT},
    {ID::TILT_PITCH, Raw::NUNCHUK_TILT_PITCH, false},
    {ID::TILT_ROLL, Raw::NUNCHUK_TILT_ROLL, false},
};

// Face buttons are crossed over: CLASSIC_B becomes input A, labelled "b", and CLASSIC_Y becomes X,
// labelled "y". ZL and ZR fill the shoulder inputs, and L and R the trigger inputs; kClassicLabels
// follows the same order of roles.
constexpr Row kClassic[] = {
    {ID::A, Raw::CLASSIC_B},
    {ID::B, Raw::CLASSIC_A},
    {ID::X, Raw::CLASSIC_Y},
    {ID::Y, Raw::CLASSIC_X},
    {ID::LEFT_SHOULDER, Raw::CLASSIC_ZL},
    {ID::RIGHT_SHOULDER, Raw::CLASSIC_ZR},
    {ID::LEFT_TRIGGER, Raw::CLASSIC_L},
    {ID::RIGHT_TRIGGER, Raw::CLASSIC_R},
    {ID::BACK, Raw::CLASSIC_SELECT},
    {ID::START, Raw::CLASSIC_START},
    {ID::GUIDE, Raw::CLASSIC_HOME},
    {ID::EXTRA_0, Raw::CLASSIC_ONE},
    {ID::EXTRA_1, Raw::CLASSIC_TWO},
    {ID::DPAD_UP, Raw::CLASSIC_DPAD_UP},
    {ID::DPAD_DOWN, Raw::CLASSIC_DPAD_DOWN},
    {ID::DPAD_LEFT, Raw::CLASSIC_DPAD_LEFT},
    {ID::DPAD_RIGHT, Raw::CLASSIC_DPAD_RIGHT},
};

constexpr Label kClassicLabels[] = {
    {ID::A, "b"},
    {ID::B, "a"},
    {ID::X, "y"},
    {ID::Y, "x"},
    {ID::LEFT_SHOULDER, "zl"},
    {ID::RIGHT_SHOULDER, "zr"},
    {ID::LEFT_TRIGGER, "l"},
    {ID::RIGHT_TRIGGER, "r"},
    {ID::EXTRA_0, "1"},
    {ID::EXTRA_1, "2"},
};
constexpr Label kNunchukLabels[] = {{ID::X, "1"}, {ID::Y, "2"}, {ID::LEFT_SHOULDER, "c"}, {ID::LEFT_TRIGGER, "z"}};
constexpr Label kDefaultLabels[] = {{ID::X, "1"}, {ID::Y, "2"}};
// Kept apart from the other label tables because these three names hold for every attachment.
// CLASSIC_SELECT maps to BACK, for example, and is still labelled "minus".
constexpr Label kMenuLabels[] = {{ID::BACK, "minus"}, {ID::START, "plus"}, {ID::GUIDE, "home"}};

// Scans in table order and stops at the first match. An input without an entry gives nullopt,
// which callers use to move on to the next source.
std::optional<std::string> find(std::span<const Label> labels, int32_t id) {
    for (const Label& label : labels)
        if (label.input == id) return label.text;
    return std::nullopt;
}

}  // namespace

// Sets only the flags. `create` calls this after set_attachment, so assigning sticks here would
// overwrite those chosen for the attachment.
void WiiRemoteMapping::initValues() {
    supportsMotion = true;
    supportsPointer = false;
}

// The records go in as cross pad, left stick, right stick; swapping them would give the map the
// wrong sticks.
OrbGamepadAttachment WiiRemoteMapping::set_attachment(OrbGamepadAttachment value) {
    useWiiSticks(value, WiiRemoteID::REMOTE_DPAD, WiiRemoteID::LEFT_ANALOG_STICK, WiiRemoteID::RIGHT_ANALOG_STICK);
    return OrbGamepadMapping::set_attachment(value);
}

// The candidates are listed as none, Nunchuk, Classic Controller. getRawID uses the same order,
// and both must keep it so that an id translated one way is translated back through the same
// table.
int32_t WiiRemoteMapping::getID(int32_t rawID) const {
    const auto lookUp = forAttachment(&WiiRemoteMapping::getIDDefault, &WiiRemoteMapping::getIDNunchuk,
                                      &WiiRemoteMapping::getIDClassicController);
    // lookUp is a pointer to a member function, so it has to be called on this object.
    return (this->*lookUp)(rawID);
}

int32_t WiiRemoteMapping::getRawID(int32_t id) const {
    const auto lookUp = forAttachment(&WiiRemoteMapping::getRawDefault, &WiiRemoteMapping::getRawNunchuk,
                                      &WiiRemoteMapping::getRawClassicController);
    return (this->*lookUp)(id);
}

// Looks at rows only, so the cross pad comes out as DPAD inputs and not as left-stick directions.
int32_t WiiRemoteMapping::getIDDefault(int32_t rawID) const { return inputFromRows(kDefault, rawID); }

// Rows come first; the left stick record is tried only when they give NONE. The record is named
// directly, so the result does not depend on the attachment the map has now.
int32_t WiiRemoteMapping::getIDNunchuk(int32_t rawID) const {
    if (const int32_t input = inputFromRows(kNunchuk, rawID); input != ID::NONE) return input;
    return directionInput(WiiRemoteID::LEFT_ANALOG_STICK.get(), rawID, false);
}

// Falls back to the map's own sticks, unlike the Nunchuk lookup, so a direct call needs sticks
// that were set for the Classic Controller.
int32_t WiiRemoteMapping::getIDClassicController(int32_t rawID) const { return idFromRows(kClassic, rawID); }

// Without stick records, a stick-direction input has no source and gives -1, while DPAD_UP is
// found in the table.
int32_t WiiRemoteMapping::getRawDefault(int32_t id) const { return rawFromRows(kDefault, id, nullptr, nullptr); }

// Only the left stick is offered, so right-stick directions give -1.
int32_t WiiRemoteMapping::getRawNunchuk(int32_t id) const {
    return rawFromRows(kNunchuk, id, WiiRemoteID::LEFT_ANALOG_STICK.get(), nullptr);
}

int32_t WiiRemoteMapping::getRawClassicController(int32_t id) const {
    return rawFromRows(kClassic, id, WiiRemoteID::LEFT_ANALOG_STICK.get(), WiiRemoteID::RIGHT_ANALOG_STICK.get());
}

// Holds for axis 4 whatever is attached, as the attachment is not consulted.
bool WiiRemoteMapping::isAxisFlipped(int32_t axisID) const { return axisID == 4; }

// Axes 2 and 3 carry motion except under the Classic Controller: axis 2 answers true with a
// Nunchuk and false with the Classic Controller. The answer therefore changes with set_attachment
// and should not be cached across it.
bool WiiRemoteMapping::isAxisForMotion(int32_t axisID) const {
    return (axisID == 2 || axisID == 3) && attachment != OrbGamepadAttachment::WII_CLASSIC_CONTROLLER;
}

// Input A with nothing attached is in neither the menu nor the default table, so it takes the base
// label; with the Classic Controller it is "b".
std::optional<std::string> WiiRemoteMapping::getInputLabel(int32_t id) const {
    if (auto label = getWiiInputLabel(id, attachment)) return label;
    return OrbGamepadMapping::getInputLabel(id);
}

// Static, so the attachment is a parameter that hides the field of the same name. For X the result
// is "1" alone or with a Nunchuk and "y" with a Classic Controller.
std::optional<std::string> WiiRemoteMapping::getWiiInputLabel(int32_t id, OrbGamepadAttachment attachment) {
    if (auto label = find(kMenuLabels, id)) return label;
    if (attachment == OrbGamepadAttachment::WII_CLASSIC_CONTROLLER) return getLabelClassicController(id);
    if (attachment == OrbGamepadAttachment::WII_NUNCHUCK) return getLabelNunchuk(id);
    return find(kDefaultLabels, id);
}

// Includes the menu names, so GUIDE gives "home"; the Nunchuk and Classic Controller versions
// search their own table only and give nullopt for it.
std::optional<std::string> WiiRemoteMapping::getLabelDefault(int32_t id) {
    if (auto label = find(kMenuLabels, id)) return label;
    return find(kDefaultLabels, id);
}

std::optional<std::string> WiiRemoteMapping::getLabelNunchuk(int32_t id) { return find(kNunchukLabels, id); }

std::optional<std::string> WiiRemoteMapping::getLabelClassicController(int32_t id) { return find(kClassicLabels, id); }

RT_REFLECT(WiiRemoteMapping, "orb.input.gamepad.mappings.WiiRemoteMapping", OrbGamepadMapping) {
    r.construct([](rt::Args a) {
        // Construction goes through `create`, so a given attachment is applied before initValues
        // runs; an empty optional skips that step.
        return OrbGamepadMapping::create<WiiRemoteMapping>(
            rt::Convert<std::optional<OrbGamepadAttachment>>::fromValue(a.value(0)));
    });
    // These names are plain strings looked up at run time, so renaming a C++ method does not
    // rename its entry, and changing a string breaks callers that use it.
    r.method("getIDDefault", &WiiRemoteMapping::getIDDefault);
    r.method("getIDNunchuk", &WiiRemoteMapping::getIDNunchuk);
    r.method("getIDClassicController", &WiiRemoteMapping::getIDClassicController);
    r.method("getRawDefault", &WiiRemoteMapping::getRawDefault);
    r.method("getRawNunchuk", &WiiRemoteMapping::getRawNunchuk);
    r.method("getRawClassicController", &WiiRemoteMapping::getRawClassicController);
    r.staticMethod("getWiiInputLabel", &WiiRemoteMapping::getWiiInputLabel);
    r.staticMethod("getLabelDefault", &WiiRemoteMapping::getLabelDefault);
    r.staticMethod("getLabelNunchuk", &WiiRemoteMapping::getLabelNunchuk);
    r.staticMethod("getLabelClassicController", &WiiRemoteMapping::getLabelClassicController);
}
