/*
 * Picks tables, sticks and labels for a Wii-type controller by what is attached to it. The current
 * attachment selects one of three lookups in each direction, and each lookup reads the row tables
 * and stick records of the model passed to the constructor. The model is held by reference, so it
 * must outlive the map. Labels do not come from the model: they sit in the tables below, and
 * inputs missing there take the base label.
 */
#include "orb/input/gamepad/mappings/WiiFamilyMapping.h"

#include "orb/input/gamepad/OrbGamepadInputID.h"

namespace {

using ID = OrbGamepadInputID;
using Label = OrbGamepadMapping::Label;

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
constexpr Label kMenuLabels[] = {{ID::BACK, "minus"}, {ID::START, "plus"}, {ID::GUIDE, "home"}};

// The first entry for the input wins; nullopt lets the caller try another table or the base label.
std::optional<std::string> find(std::span<const Label> labels, int32_t id) {
    for (const Label& label : labels)
        if (label.input == id) return label.text;
    return std::nullopt;
}

}  // namespace

int32_t WiiFamilyMapping::getID(int32_t rawID) const {
    switch (attachment) {
        case OrbGamepadAttachment::WII_NUNCHUCK: return getIDNunchuk(rawID);
        case OrbGamepadAttachment::WII_CLASSIC_CONTROLLER: return getIDClassicController(rawID);
        case OrbGamepadAttachment::NONE: break;
    }
    // NONE ends up here through its break.
    return getIDDefault(rawID);
}

int32_t WiiFamilyMapping::getRawID(int32_t id) const {
    switch (attachment) {
        case OrbGamepadAttachment::WII_NUNCHUCK: return getRawNunchuk(id);
        case OrbGamepadAttachment::WII_CLASSIC_CONTROLLER: return getRawClassicController(id);
        case OrbGamepadAttachment::NONE: break;
    }
    return getRawDefault(id);
}

// Sticks change with the attachment: NONE gives the cross pad as left stick and no right one, the
// Nunchuk the left analog stick only, the Classic Controller both. A right stick from an earlier
// attachment is cleared.
OrbGamepadAttachment WiiFamilyMapping::set_attachment(OrbGamepadAttachment value) {
    leftStick = value == OrbGamepadAttachment::NONE ? model_.dpad : model_.left;
    rightStick = value == OrbGamepadAttachment::WII_CLASSIC_CONTROLLER ? model_.right : nullptr;
    return OrbGamepadMapping::set_attachment(value);
}

std::optional<std::string> WiiFamilyMapping::getInputLabel(int32_t id) const {
    if (auto label = getWiiInputLabel(id, attachment)) return label;
    return OrbGamepadMapping::getInputLabel(id);
}

int32_t WiiFamilyMapping::getIDDefault(int32_t rawID) const { return inputFromRows(model_.alone, rawID); }

// Uses the model's left record instead of the map's leftStick, so a direct call gives the same
// answer under any attachment.
int32_t WiiFamilyMapping::getIDNunchuk(int32_t rawID) const {
    if (const int32_t input = inputFromRows(model_.nunchuk, rawID); input != ID::NONE) return input;
    return directionInput(model_.left.get(), rawID, false);
}

// Searches the map's current sticks, so right-stick directions are found only while the Classic
// Controller is the attachment.
int32_t WiiFamilyMapping::getIDClassicController(int32_t rawID) const { return idFromRows(model_.classic, rawID); }

// Passes no sticks, so the eight stick-direction inputs give -1 unless the table has a row for
// them, even though the cross pad serves as leftStick.
int32_t WiiFamilyMapping::getRawDefault(int32_t id) const { return rawFromRows(model_.alone, id, nullptr, nullptr); }

int32_t WiiFamilyMapping::getRawNunchuk(int32_t id) const {
    return rawFromRows(model_.nunchuk, id, model_.left.get(), nullptr);
}

int32_t WiiFamilyMapping::getRawClassicController(int32_t id) const {
    return rawFromRows(model_.classic, id, model_.left.get(), model_.right.get());
}

std::optional<std::string> WiiFamilyMapping::getWiiInputLabel(int32_t id, OrbGamepadAttachment attachment) {
    if (auto label = find(kMenuLabels, id)) return label;
    if (attachment == OrbGamepadAttachment::WII_CLASSIC_CONTROLLER) return getLabelClassicController(id);
    if (attachment == OrbGamepadAttachment::WII_NUNCHUCK) return getLabelNunchuk(id);
    return find(kDefaultLabels, id);
}

std::optional<std::string> WiiFamilyMapping::getLabelDefault(int32_t id) {
    if (auto label = find(kMenuLabels, id)) return label;
    return find(kDefaultLabels, id);
}

// Leaves out the menu buttons: BACK gives nullopt here, while getWiiInputLabel answers "minus"
// before it gets this far.
std::optional<std::string> WiiFamilyMapping::getLabelNunchuk(int32_t id) { return find(kNunchukLabels, id); }

std::optional<std::string> WiiFamilyMapping::getLabelClassicController(int32_t id) { return find(kClassicLabels, id); }
