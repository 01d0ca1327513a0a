/*
 * Holds the state of one gamepad and translates between the device's raw control ids and logical
 * input ids. Each `update` reads the device's controls, turns stick movement into presses of
 * direction buttons, compares magnitudes with the dead zone and then ages the buttons. Button
 * queries look at the `buttons` list, indexed by raw id, while axis queries read the device
 * directly. The mapping, chosen by model and attachment, supplies the logical ids, the sticks and
 * the flipped axes, so replacing it changes what the same raw data means.
 */
#include "orb/input/gamepad/OrbGamepad.h"

#include <algorithm>
#include <cmath>

#include "orb/input/gamepad/OrbGamepadInputID.h"
#include "orb/input/gamepad/OrbGamepadManager.h"
#include "orb/input/gamepad/lists/OrbGamepadAnalogList.h"
#include "orb/input/gamepad/lists/OrbGamepadButtonList.h"
#include "orb/input/gamepad/lists/OrbGamepadMotionValueList.h"
#include "orb/input/gamepad/lists/OrbGamepadPointerValueList.h"
#include "orb/input/gamepad/mappings/LogitechMapping.h"
#include "orb/input/gamepad/mappings/MFiMapping.h"
#include "orb/input/gamepad/mappings/MayflashWiiRemoteMapping.h"
#include "orb/input/gamepad/mappings/OUYAMapping.h"
#include "orb/input/gamepad/mappings/PS4Mapping.h"
#include "orb/input/gamepad/mappings/PSVitaMapping.h"
#include "orb/input/gamepad/mappings/SwitchJoyconLeftMapping.h"
#include "orb/input/gamepad/mappings/SwitchJoyconRightMapping.h"
#include "orb/input/gamepad/mappings/SwitchProMapping.h"
#include "orb/input/gamepad/mappings/WiiRemoteMapping.h"
#include "orb/input/gamepad/mappings/XInputMapping.h"
#include "orb/math/OrbPoint.h"
#include "orb/util/OrbStringUtil.h"
#include "runtime/Error.h"
#include "runtime/SizeCheck.h"

using ID = OrbGamepadInputID;

OrbGamepad::OrbGamepad(int32_t id, OrbGamepadManager* manager, std::optional<OrbGamepadModel> model,
                       std::optional<OrbGamepadAttachment> attachment)
    : id(id),
      axis(rt::make<rt::Array>(std::initializer_list<rt::Value>{0.0, 0.0, 0.0, 0.0, 0.0, 0.0})),
      manager(manager),
      buttons(rt::make<rt::Array>()) {
    pressed = rt::make<OrbGamepadButtonList>(OrbInput::PRESSED, this);
    released = rt::make<OrbGamepadButtonList>(OrbInput::RELEASED, this);
    justPressed = rt::make<OrbGamepadButtonList>(OrbInput::JUST_PRESSED, this);
    justReleased = rt::make<OrbGamepadButtonList>(OrbInput::JUST_RELEASED, this);
    analog = rt::make<OrbGamepadAnalogList>(this);
    motion = rt::make<OrbGamepadMotionValueList>(this);
    pointer = rt::make<OrbGamepadPointerValueList>(this);
    // The attachment is stored directly and before the model, because `set_model` builds the
    // mapping from it; `set_attachment` would need a mapping that does not exist yet.
    this->attachment = attachment.value_or(OrbGamepadAttachment::NONE);
    set_model(model.value_or(OrbGamepadModel::XINPUT));
    // Keeps the model given at construction, so it stays known when `set_model` later picks
    // another.
    detectedModel = this->model;
}

OrbGamepad::~OrbGamepad() = default;

std::optional<std::string> OrbGamepad::get_name() const {
    if (!_device) return std::nullopt;
    return _device->name;
}

// The manager's global dead zone, when set, overrides the pad's own. A value given to
// `set_deadZone` is still stored, and takes effect once the global one is gone.
double OrbGamepad::get_deadZone() const {
    const OrbGamepadManager* owner = get_manager();
    return owner && owner->globalDeadZone ? *owner->globalDeadZone : _deadZone;
}

// The pointer does not keep the manager alive, so it is checked before each use; a manager that is
// gone reads as null.
OrbGamepadManager* OrbGamepad::get_manager() const {
    return OrbGamepadManager::alive(manager) ? manager : nullptr;
}

double OrbGamepad::set_deadZone(double value) { return _deadZone = value; }

// Installs a new mapping, so stick pointers taken from the old one must not be kept across this
// call. The current attachment carries over.
OrbGamepadModel OrbGamepad::set_model(OrbGamepadModel value) {
    model = value;
    mapping = createMappingForModel(value);
    return value;
}

// Updates the existing mapping in place, so the model and the mapping object stay the same.
OrbGamepadAttachment OrbGamepad::set_attachment(OrbGamepadAttachment value) {
    attachment = value;
    mapping->set_attachment(value);
    return value;
}

rt::Ref<OrbGamepadMapping> OrbGamepad::createMappingForModel(OrbGamepadModel value) const {
    switch (value) {
        case OrbGamepadModel::LOGITECH: return OrbGamepadMapping::create<LogitechMapping>(attachment);
        case OrbGamepadModel::OUYA: return OrbGamepadMapping::create<OUYAMapping>(attachment);
        case OrbGamepadModel::PS4: return OrbGamepadMapping::create<PS4Mapping>(attachment);
        case OrbGamepadModel::PSVITA: return OrbGamepadMapping::create<PSVitaMapping>(attachment);
        case OrbGamepadModel::MAYFLASH_WII_REMOTE:
            return OrbGamepadMapping::create<MayflashWiiRemoteMapping>(attachment);
        case OrbGamepadModel::WII_REMOTE: return OrbGamepadMapping::create<WiiRemoteMapping>(attachment);
        case OrbGamepadModel::MFI: return OrbGamepadMapping::create<MFiMapping>(attachment);
        case OrbGamepadModel::SWITCH_PRO: return OrbGamepadMapping::create<SwitchProMapping>(attachment);
        case OrbGamepadModel::SWITCH_JOYCON_LEFT: return OrbGamepadMapping::create<SwitchJoyconLeftMapping>(attachment);
        case OrbGamepadModel::SWITCH_JOYCON_RIGHT:
            return OrbGamepadMapping::create<SwitchJoyconRightMapping>(attachment);
        // Both leave the switch for the XInput mapping below, which also serves as the fallback,
        // so the result is a mapping for every model.
        case OrbGamepadModel::XINPUT:
        case OrbGamepadModel::UNKNOWN: break;
    }
    return OrbGamepadMapping::create<XInputMapping>(attachment);
}

// A lookup that does not create: ids out of range, and gaps in the list, give null.
OrbGamepadButton* OrbGamepad::findButton(int32_t rawID) const {
    if (!buttons || rawID < 0 || rawID >= buttons->length()) return nullptr;
    return buttons->items[rawID].as<OrbGamepadButton>();
}

// Raw button ids are places among a device's controls; a script's huge id is an error, not a list
// of gigabytes.
constexpr int32_t kMaxButtonID = 1023;

rt::Ref<OrbGamepadButton> OrbGamepad::getButton(int32_t rawID) {
    if (rawID == -1 || !buttons) return nullptr;
    if (OrbGamepadButton* found = findButton(rawID)) return rt::Ref<OrbGamepadButton>(found);
    // Ids below -1 get a fresh button at each call that is not put in the list, so its state is
    // not seen by the queries or aged by `update`.
    if (rawID < -1) return rt::make<OrbGamepadButton>(rawID);
    rt::checkSize(rawID, kMaxButtonID + 1, "Button id");
    auto button = rt::make<OrbGamepadButton>(rawID);
    // Growing the list leaves null gaps: asking an empty list for id 5 makes it 6 long with
    // entries 0 to 4 null. Every scan of the list therefore has to skip nulls.
    if (rawID >= buttons->length()) buttons->items.resize(static_cast<size_t>(rawID) + 1);
    buttons->items[rawID] = rt::Value(button);
    return button;
}

void OrbGamepad::update() {
    // Without a device nothing is read and the buttons do not age either, so their states stay as
    // they were.
    if (!_device) return;
    // Controls past the highest button id are not read.
    const int32_t count = std::min(_device->numControls(), kMaxButtonID + 1);
    for (int32_t i = 0; i < count; ++i) {
        const platform::GameInputControl* control = _device->getControlAt(i);
        // Fetched before the null checks, so each control read gets its button even when there is
        // nothing to read from it yet.
        const rt::Ref<OrbGamepadButton> button = getButton(i);
        if (!control || !button) continue;
        const double value = control->value();
        // Must run before the new value is stored, because the button still holds the previous
        // step's value, which is needed to detect a threshold crossing.
        if (isAxisForAnalogStick(i)) handleAxisMove(i, value, button->value);
        button->value = value;
        const double magnitude = std::abs(value);
        const double deadZone = get_deadZone();
        // With a dead zone of 0.15, a value of -0.4 has magnitude 0.4 and presses the button,
        // while 0.1 releases it. A magnitude of exactly 0.15 does neither, so the button keeps its
        // state.
        if (deadZone > magnitude)
            button->release();
        else if (magnitude > deadZone)
            button->press();
    }
    // Covers the whole list and not just the controls read above, since stick movement can press
    // direction buttons with other ids. It comes after all reading so that each button ages once
    // per step.
    for (const rt::Value& entry : buttons->items)
        if (auto* button = entry.as<OrbGamepadButton>()) button->update();
}

void OrbGamepad::handleAxisMove(int32_t axisID, double newValue, double oldValue) {
    // Old and new value are flipped together; flipping only one would make a still stick look as
    // if it had jumped across the centre.
    if (mapping->isAxisFlipped(axisID)) newValue = -newValue;
    if (mapping->isAxisFlipped(axisID)) oldValue = -oldValue;
    OrbGamepadAnalogStick* stick = getAnalogStickByAxis(axisID);
    if (!stick) return;
    if (stick->mode == OrbAnalogToDigitalMode::ONLY_ANALOG) return;
    // Both directions are checked because a stick can swing across in one step. With a threshold
    // of 0.5, going from 0.8 to -0.7 on x releases right in the first call and presses left in the
    // second.
    handleAxisMoveSub(stick, axisID, newValue, oldValue, 1);
    handleAxisMoveSub(stick, axisID, newValue, oldValue, -1);
}

void OrbGamepad::handleAxisMoveSub(OrbGamepadAnalogStick* stick, int32_t axisID, double newValue, double oldValue,
                                   double sign) {
    if (!stick) rt::throwNullReference();
    // Stays -1 when the axis belongs to neither side of the stick; `getButton` then returns null
    // and nothing happens.
    int32_t direction = -1;
    if (axisID == stick->x)
        direction = sign < 0 ? stick->rawLeft : stick->rawRight;
    else if (axisID == stick->y)
        direction = sign < 0 ? stick->rawUp : stick->rawDown;
    newValue *= sign;
    oldValue *= sign;
    const double threshold = stick->digitalThreshold;
    // Acts only on a crossing, so a stick held past the threshold is not pressed again. A value
    // equal to the threshold counts as not past it.
    if (newValue > threshold && oldValue <= threshold) {
        if (const auto button = getButton(direction)) button->press();
    } else if (newValue <= threshold && oldValue > threshold) {
        if (const auto button = getButton(direction)) button->release();
    }
}

// Buttons are put through `reset` and not `release`. Both lists are checked for null, so the call
// also works after `destroy`.
void OrbGamepad::reset() {
    if (buttons)
        for (const rt::Value& entry : buttons->items)
            if (auto* button = entry.as<OrbGamepadButton>()) button->reset();
    if (axis)
        for (rt::Value& value : axis->items) value = 0.0;
}

// Afterwards `findButton` and `getButton` return null and `anyButton` gives false, so a
// `checkStatus` for NONE answers true. The mapping and the device are left in place.
void OrbGamepad::destroy() {
    connected = false;
    buttons = nullptr;
    axis = nullptr;
    manager = nullptr;
}

bool OrbGamepad::isAxisForAnalogStick(int32_t axisID) const { return getAnalogStickByAxis(axisID) != nullptr; }

OrbGamepadAnalogStick* OrbGamepad::getAnalogStickByAxis(int32_t axisID) const {
    // Either stick may be missing from a mapping; if both claim the same axis, the left one wins.
    for (OrbGamepadAnalogStick* stick : {mapping->leftStick.get(), mapping->rightStick.get()})
        if (stick && (axisID == stick->x || axisID == stick->y)) return stick;
    return nullptr;
}

// Flips by the mapping alone, whereas `getAxisValue` flips only axes that belong to a stick.
double OrbGamepad::applyAxisFlip(double value, int32_t axisID) const {
    return mapping->isAxisFlipped(axisID) ? -value : value;
}

// Takes a logical id. ANY and NONE are answered from the whole button list, since they have no raw
// id to translate to.
bool OrbGamepad::checkStatus(int32_t inputID, int32_t state) const {
    if (inputID == ID::ANY) return anyButton(state);
    if (inputID == ID::NONE) return !anyButton(state);
    return checkStatusRaw(mapping->getRawID(inputID), state);
}

// Uses the lookup that does not create, so asking about an unknown id gives false and does not
// grow the list.
bool OrbGamepad::checkStatusRaw(int32_t rawID, int32_t state) const {
    const OrbGamepadButton* button = findButton(rawID);
    return button && button->hasState(state);
}

// Entries are logical ids, so ANY and NONE work here; `checkButtonArrayStateRaw` treats its
// entries as plain raw ids. A missing or empty array gives false.
bool OrbGamepad::checkButtonArrayState(const rt::Array* ids, int32_t state) const {
    if (!ids) return false;
    for (const rt::Value& inputID : ids->items)
        if (checkStatus(inputID.toInt(), state)) return true;
    return false;
}

bool OrbGamepad::checkButtonArrayStateRaw(const rt::Array* rawIDs, int32_t state) const {
    if (!rawIDs) return false;
    for (const rt::Value& rawID : rawIDs->items)
        if (checkStatusRaw(rawID.toInt(), state)) return true;
    return false;
}

bool OrbGamepad::anyButton(int32_t state) const {
    if (!buttons) return false;
    for (const rt::Value& entry : buttons->items)
        if (const auto* button = entry.as<OrbGamepadButton>(); button && button->hasState(state)) return true;
    return false;
}

bool OrbGamepad::anyInput() const {
    if (anyButton(OrbInput::PRESSED)) return true;
    if (axis)
        for (const rt::Value& value : axis->items)
            if (value.toFloat() != 0) return true;
    return false;
}

// The list is ordered by raw id, so the lowest matching id is returned, not the earliest press. -1
// means no match, and a button whose ID is null is reported as 0.
int32_t OrbGamepad::firstRawIDWhere(bool (*test)(int32_t current)) const {
    if (!buttons) return -1;
    for (const rt::Value& entry : buttons->items)
        if (const auto* button = entry.as<OrbGamepadButton>(); button && test(button->current))
            return button->ID.isNull() ? 0 : button->ID.toInt();
    return -1;
}

int32_t OrbGamepad::firstPressedRawID() const {
    // The test sees the bare `current` value, so both pressed states have to be named here.
    return firstRawIDWhere([](int32_t c) { return c == OrbInput::PRESSED || c == OrbInput::JUST_PRESSED; });
}

int32_t OrbGamepad::firstJustPressedRawID() const {
    return firstRawIDWhere([](int32_t c) { return c == OrbInput::JUST_PRESSED; });
}

int32_t OrbGamepad::firstJustReleasedRawID() const {
    return firstRawIDWhere([](int32_t c) { return c == OrbInput::JUST_RELEASED; });
}

// Passes the -1 for "no button" through instead of asking the mapping to translate it.
int32_t OrbGamepad::logical(int32_t rawID) const { return rawID < 0 ? -1 : mapping->getID(rawID); }

int32_t OrbGamepad::firstPressedID() const { return logical(firstPressedRawID()); }

int32_t OrbGamepad::firstJustPressedID() const { return logical(firstJustPressedRawID()); }

int32_t OrbGamepad::firstJustReleasedID() const { return logical(firstJustReleasedRawID()); }

// Reads the device at the moment of the call, so the result can be newer than the button values
// stored by the last `update`. A missing or disabled device, or an id out of range, gives 0.
double OrbGamepad::getAxisValue(int32_t axisID) const {
    if (axisID == -1) return 0;
    double value = 0;
    if (_device && _device->enabled && axisID >= 0 && axisID < _device->numControls())
        value = _device->getControlAt(axisID)->value();
    if (isAxisForAnalogStick(axisID) && mapping->isAxisFlipped(axisID)) value = -value;
    return value;
}

double OrbGamepad::getAxisRaw(int32_t axisID) const {
    const double value = getAxisValue(axisID);
    // Values past the dead zone are returned whole, not rescaled: with a dead zone of 0.15, 0.2
    // stays 0.2, while 0.1 and exactly 0.15 become 0.
    return std::abs(value) > get_deadZone() ? value : 0;
}

double OrbGamepad::getAxis(int32_t inputID) const { return getAxisRaw(mapping->getRawID(inputID)); }

double OrbGamepad::getAnalogAxisValueIndependent(int32_t axisID) const { return getAxisRaw(axisID); }

double OrbGamepad::getAnalogAxisValueCircular(const OrbGamepadAnalogStick* stick, int32_t axisID) const {
    if (!stick) return 0;
    // The dead zone applies to the stick's total deflection. With x and y both 0.12 and a dead
    // zone of 0.15 the length is about 0.17, so each axis keeps its 0.12, where the independent
    // test would return 0 for both.
    const double length = std::hypot(getAxisValue(stick->x), getAxisValue(stick->y));
    return length > get_deadZone() ? getAxisValue(axisID) : 0;
}

double OrbGamepad::getAnalogXAxisValue(const OrbGamepadAnalogStick* stick) const {
    if (!stick) return 0;
    // Any mode other than CIRCULAR tests the axis on its own.
    return deadZoneMode == OrbGamepadDeadZoneMode::CIRCULAR ? getAnalogAxisValueCircular(stick, stick->x)
                                                            : getAnalogAxisValueIndependent(stick->x);
}

double OrbGamepad::getAnalogYAxisValue(const OrbGamepadAnalogStick* stick) const {
    if (!stick) return 0;
    return deadZoneMode == OrbGamepadDeadZoneMode::CIRCULAR ? getAnalogAxisValueCircular(stick, stick->y)
                                                            : getAnalogAxisValueIndependent(stick->y);
}

// A stick id the mapping has no stick for reads as 0.
double OrbGamepad::getXAxis(int32_t stickID) const { return getAnalogXAxisValue(mapping->getAnalogStick(stickID)); }

double OrbGamepad::getYAxis(int32_t stickID) const { return getAnalogYAxisValue(mapping->getAnalogStick(stickID)); }

rt::Value OrbGamepad::getAnalogAxes(int32_t stickID) const {
    // Each coordinate goes through the dead zone handling separately, so in the independent mode
    // one can be 0 while the other is not.
    return rt::Value(OrbPoint::get(getXAxis(stickID), getYAxis(stickID)));
}

std::optional<std::string> OrbGamepad::getInputLabel(int32_t inputID) const { return mapping->getInputLabel(inputID); }

std::string OrbGamepad::toString() const {
    return OrbStringUtil::getDebugString({
        LabelValuePair::weak("id", id),
        LabelValuePair::weak("model", rt::Convert<OrbGamepadModel>::toValue(model)),
        LabelValuePair::weak("deadZone", get_deadZone()),
    });
}

RT_REFLECT(OrbGamepad, "orb.input.gamepad.OrbGamepad", rt::Object) {
    r.construct([](rt::Args a) {
        return rt::make<OrbGamepad>(a.integer(0), a.object<OrbGamepadManager>(1),
                                    rt::Convert<std::optional<OrbGamepadModel>>::fromValue(a.value(2)),
                                    rt::Convert<std::optional<OrbGamepadAttachment>>::fromValue(a.value(3)));
    });
    r.field("id", &OrbGamepad::id);
    r.property("name", &OrbGamepad::get_name);
    // Writes from scripts go through the setter, so that the mapping is rebuilt along with the
    // model.
    r.property("model", &OrbGamepad::model, nullptr, &OrbGamepad::set_model);
    r.field("detectedModel", &OrbGamepad::detectedModel);
    r.field("mapping", &OrbGamepad::mapping);
    r.field("connected", &OrbGamepad::connected);
    r.property("attachment", &OrbGamepad::attachment, nullptr, &OrbGamepad::set_attachment);
    r.property("deadZone", &OrbGamepad::get_deadZone, &OrbGamepad::set_deadZone);
    r.field("deadZoneMode", &OrbGamepad::deadZoneMode);
    r.field("pressed", &OrbGamepad::pressed);
    r.field("released", &OrbGamepad::released);
    r.field("justPressed", &OrbGamepad::justPressed);
    r.field("justReleased", &OrbGamepad::justReleased);
    r.field("analog", &OrbGamepad::analog);
    r.field("motion", &OrbGamepad::motion);
    r.field("pointer", &OrbGamepad::pointer);
    r.field("axis", &OrbGamepad::axis);
    r.field("axisActive", &OrbGamepad::axisActive);
    // Read through the getter, so scripts see null and not a manager that is already gone.
    r.property("manager", &OrbGamepad::get_manager);
    // Gives the pad's own value even while a global dead zone overrides it in `deadZone`.
    r.field("_deadZone", &OrbGamepad::_deadZone);
    r.field("_device", &OrbGamepad::_device);
    r.field("buttons", &OrbGamepad::buttons);
    r.method("createMappingForModel", &OrbGamepad::createMappingForModel);
    r.method("update", &OrbGamepad::update);
    r.method("reset", &OrbGamepad::reset);
    r.method("destroy", &OrbGamepad::destroy);
    r.method("getButton", &OrbGamepad::getButton);
    r.method("isAxisForAnalogStick", &OrbGamepad::isAxisForAnalogStick);
    r.method("getAnalogStickByAxis", &OrbGamepad::getAnalogStickByAxis);
    r.method("applyAxisFlip", &OrbGamepad::applyAxisFlip);
    r.method("handleAxisMove", &OrbGamepad::handleAxisMove);
    r.method("handleAxisMoveSub", &OrbGamepad::handleAxisMoveSub, {1.0});
    r.method("checkStatus", &OrbGamepad::checkStatus);
    r.method("checkStatusRaw", &OrbGamepad::checkStatusRaw);
    r.method("checkButtonArrayState", &OrbGamepad::checkButtonArrayState);
    r.method("checkButtonArrayStateRaw", &OrbGamepad::checkButtonArrayStateRaw);
    // The plain variants take logical ids and the ones ending in Raw take raw ids; both kinds
    // accept a null array and answer false.
    r.method("anyPressed",
             [](OrbGamepad* g, rt::Array* ids) { return g->checkButtonArrayState(ids, OrbInput::PRESSED); });
    r.method("anyJustPressed",
             [](OrbGamepad* g, rt::Array* ids) { return g->checkButtonArrayState(ids, OrbInput::JUST_PRESSED); });
    r.method("anyJustReleased",
             [](OrbGamepad* g, rt::Array* ids) { return g->checkButtonArrayState(ids, OrbInput::JUST_RELEASED); });
    r.method("anyPressedRaw",
             [](OrbGamepad* g, rt::Array* ids) { return g->checkButtonArrayStateRaw(ids, OrbInput::PRESSED); });
    r.method("anyJustPressedRaw",
             [](OrbGamepad* g, rt::Array* ids) { return g->checkButtonArrayStateRaw(ids, OrbInput::JUST_PRESSED); });
    r.method("anyJustReleasedRaw",
             [](OrbGamepad* g, rt::Array* ids) { return g->checkButtonArrayStateRaw(ids, OrbInput::JUST_RELEASED); });
    r.method("anyButton", &OrbGamepad::anyButton, {OrbInput::PRESSED});
    r.method("anyInput", &OrbGamepad::anyInput);
    r.method("firstPressedRawID", &OrbGamepad::firstPressedRawID);
    r.method("firstJustPressedRawID", &OrbGamepad::firstJustPressedRawID);
    r.method("firstJustReleasedRawID", &OrbGamepad::firstJustReleasedRawID);
    r.method("firstPressedID", &OrbGamepad::firstPressedID);
    r.method("firstJustPressedID", &OrbGamepad::firstJustPressedID);
    r.method("firstJustReleasedID", &OrbGamepad::firstJustReleasedID);
    r.method("getAxisValue", &OrbGamepad::getAxisValue);
    r.method("getAxisRaw", &OrbGamepad::getAxisRaw);
    r.method("getAxis", &OrbGamepad::getAxis);
    r.method("getAnalogAxisValueIndependent", &OrbGamepad::getAnalogAxisValueIndependent);
    r.method("getAnalogAxisValueCircular", &OrbGamepad::getAnalogAxisValueCircular);
    r.method("getAnalogXAxisValue", &OrbGamepad::getAnalogXAxisValue);
    r.method("getAnalogYAxisValue", &OrbGamepad::getAnalogYAxisValue);
    r.method("getXAxisRaw", &OrbGamepad::getXAxisRaw);
    r.method("getYAxisRaw", &OrbGamepad::getYAxisRaw);
    r.method("getXAxis", &OrbGamepad::getXAxis);
    r.method("getYAxis", &OrbGamepad::getYAxis);
    r.method("getAnalogAxes", &OrbGamepad::getAnalogAxes);
    r.method("getInputLabel", &OrbGamepad::getInputLabel);
    r.method("toString", &OrbGamepad::toString);
}
