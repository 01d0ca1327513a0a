/*
 * Holds the lookups shared by the controller models and the defaults for a model that overrides
 * nothing. A model passes its row table to idFromRows or rawFromRows; both try the table first and
 * then the stick directions. NONE marks a failed lookup towards logical ids, -1 one towards raw
 * ids. Labels depend on the raw lookup, so an input the model lacks has no common name.
 */
#include "orb/input/gamepad/mappings/OrbGamepadMapping.h"

#include "orb/input/gamepad/OrbGamepadInputID.h"

using ID = OrbGamepadInputID;

// Without a model's table no raw id is known.
int32_t OrbGamepadMapping::getID(int32_t) const { return ID::NONE; }

int32_t OrbGamepadMapping::getRawID(int32_t) const { return -1; }

bool OrbGamepadMapping::isAxisFlipped(int32_t) const { return false; }

bool OrbGamepadMapping::isAxisForMotion(int32_t) const { return false; }

OrbGamepadAttachment OrbGamepadMapping::set_attachment(OrbGamepadAttachment value) { return attachment = value; }

std::optional<std::string> OrbGamepadMapping::getInputLabel(int32_t id) const {
    // The call is virtual, so the model's own table decides. On OUYA, BACK gives -1 and ends here,
    // although the switch below has a name for it.
    if (getRawID(id) == -1) return std::nullopt;
    switch (id) {
        case ID::A: return "a";
        case ID::B: return "b";
        case ID::X: return "x";
        case ID::Y: return "y";
        case ID::LEFT_SHOULDER: return "lb";
        case ID::RIGHT_SHOULDER: return "rb";
        case ID::BACK: return "back";
        case ID::START: return "start";
        case ID::LEFT_STICK_CLICK: return "ls-click";
        case ID::RIGHT_STICK_CLICK: return "rs-click";
        case ID::GUIDE: return "guide";
        case ID::DPAD_UP: return "up";
        case ID::DPAD_DOWN: return "down";
        case ID::DPAD_LEFT: return "left";
        case ID::DPAD_RIGHT: return "right";
        case ID::LEFT_TRIGGER_BUTTON: return "l2-click";
        case ID::RIGHT_TRIGGER_BUTTON: return "r2-click";
        case ID::LEFT_TRIGGER: return "lt";
        case ID::RIGHT_TRIGGER: return "rt";
        case ID::LEFT_ANALOG_STICK: return "ls";
        case ID::RIGHT_ANALOG_STICK: return "rs";
        case ID::DPAD: return "dpad";
        case ID::LEFT_STICK_DIGITAL_UP: return "ls-up";
        case ID::LEFT_STICK_DIGITAL_RIGHT: return "ls-right";
        case ID::LEFT_STICK_DIGITAL_DOWN: return "ls-down";
        case ID::LEFT_STICK_DIGITAL_LEFT: return "ls-left";
        case ID::RIGHT_STICK_DIGITAL_UP: return "rs-up";
        case ID::RIGHT_STICK_DIGITAL_RIGHT: return "rs-right";
        case ID::RIGHT_STICK_DIGITAL_DOWN: return "rs-down";
        case ID::RIGHT_STICK_DIGITAL_LEFT: return "rs-left";
        // Pointer, tilt and extra inputs have no common name, even where the model maps them.
        default: return std::nullopt;
    }
}

// The mapping keeps the reference; callers get a plain pointer and must expect null for an unset
// stick or any id that is not one of the two sticks.
OrbGamepadAnalogStick* OrbGamepadMapping::getAnalogStick(int32_t id) const {
    if (id == ID::LEFT_ANALOG_STICK) return leftStick.get();
    if (id == ID::RIGHT_ANALOG_STICK) return rightStick.get();
    return nullptr;
}

// The first matching row wins, so if two reversible rows share a raw id, their order decides.
// One-way rows are passed over.
int32_t OrbGamepadMapping::inputFromRows(std::span<const Row> rows, int32_t rawID) {
    for (const Row& row : rows)
        if (row.reversible && row.raw == rawID) return row.input;
    return ID::NONE;
}

// Both sticks share this comparison, and the flag only picks whether a match is named as a left or
// right direction. A null stick matches nothing.
int32_t OrbGamepadMapping::directionInput(const OrbGamepadAnalogStick* stick, int32_t rawID, bool rightStickInputs) {
    if (!stick) return ID::NONE;
    if (rawID == stick->rawUp) return rightStickInputs ? ID::RIGHT_STICK_DIGITAL_UP : ID::LEFT_STICK_DIGITAL_UP;
    if (rawID == stick->rawDown) return rightStickInputs ? ID::RIGHT_STICK_DIGITAL_DOWN : ID::LEFT_STICK_DIGITAL_DOWN;
    if (rawID == stick->rawLeft) return rightStickInputs ? ID::RIGHT_STICK_DIGITAL_LEFT : ID::LEFT_STICK_DIGITAL_LEFT;
    if (rawID == stick->rawRight)
        return rightStickInputs ? ID::RIGHT_STICK_DIGITAL_RIGHT : ID::LEFT_STICK_DIGITAL_RIGHT;
    return ID::NONE;
}

// Order matters when a number appears twice: a table row beats a stick direction, and the left
// stick beats the right.
int32_t OrbGamepadMapping::idFromRows(std::span<const Row> rows, int32_t rawID) const {
    if (const int32_t input = inputFromRows(rows, rawID); input != ID::NONE) return input;
    if (const int32_t input = directionInput(leftStick.get(), rawID, false); input != ID::NONE) return input;
    return directionInput(rightStick.get(), rawID, true);
}

int32_t OrbGamepadMapping::rawFromRows(std::span<const Row> rows, int32_t id, const OrbGamepadAnalogStick* left,
                                       const OrbGamepadAnalogStick* right) {
    // The reversible flag is not looked at here, so one-way rows such as the MFi triggers are
    // found in this direction.
    for (const Row& row : rows)
        if (row.input == id) return row.raw;
    // Reached only when no row names the input. Stick directions come from the stick record, or
    // give -1 when the model has none.
    switch (id) {
        case ID::LEFT_STICK_DIGITAL_UP: return left ? left->rawUp : -1;
        case ID::LEFT_STICK_DIGITAL_DOWN: return left ? left->rawDown : -1;
        case ID::LEFT_STICK_DIGITAL_LEFT: return left ? left->rawLeft : -1;
        case ID::LEFT_STICK_DIGITAL_RIGHT: return left ? left->rawRight : -1;
        case ID::RIGHT_STICK_DIGITAL_UP: return right ? right->rawUp : -1;
        case ID::RIGHT_STICK_DIGITAL_DOWN: return right ? right->rawDown : -1;
        case ID::RIGHT_STICK_DIGITAL_LEFT: return right ? right->rawLeft : -1;
        case ID::RIGHT_STICK_DIGITAL_RIGHT: return right ? right->rawRight : -1;
        default: return -1;
    }
}

std::optional<std::string> OrbGamepadMapping::labelFrom(std::span<const Label> labels, int32_t id) const {
    // A listed label is returned without checking that the input has a raw id; that check belongs
    // to the fallback.
    for (const Label& label : labels)
        if (label.input == id) return label.text;
    // The class prefix is essential: it calls the base version directly. A plain call would
    // dispatch to the model's override, which calls labelFrom again, and an unlisted input would
    // recurse without end.
    return OrbGamepadMapping::getInputLabel(id);
}

RT_REFLECT(OrbGamepadMapping, "orb.input.gamepad.mappings.OrbGamepadMapping", rt::Object) {
    r.construct([](rt::Args a) {
        return OrbGamepadMapping::create<OrbGamepadMapping>(
            rt::Convert<std::optional<OrbGamepadAttachment>>::fromValue(a.value(0)));
    });
    r.field("supportsMotion", &OrbGamepadMapping::supportsMotion);
    r.field("supportsPointer", &OrbGamepadMapping::supportsPointer);
    r.field("leftStick", &OrbGamepadMapping::leftStick);
    r.field("rightStick", &OrbGamepadMapping::rightStick);
    // Scripts read the field itself, but writes go through set_attachment.
    r.property("attachment", &OrbGamepadMapping::attachment, nullptr, &OrbGamepadMapping::set_attachment);
    r.field("manufacturer", &OrbGamepadMapping::manufacturer);
    r.method("initValues", &OrbGamepadMapping::initValues);
    r.method("getID", &OrbGamepadMapping::getID);
    r.method("getRawID", &OrbGamepadMapping::getRawID);
    r.method("isAxisFlipped", &OrbGamepadMapping::isAxisFlipped);
    r.method("isAxisForMotion", &OrbGamepadMapping::isAxisForMotion);
    r.method("set_attachment", &OrbGamepadMapping::set_attachment);
    r.method("getInputLabel", &OrbGamepadMapping::getInputLabel);
    r.method("getAnalogStick", &OrbGamepadMapping::getAnalogStick);
}
