#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "orb/input/gamepad/OrbGamepadAnalogStick.h"
#include "orb/input/gamepad/OrbGamepadAttachment.h"
#include "orb/input/gamepad/OrbGamepadButton.h"
#include "orb/input/gamepad/OrbGamepadDeadZoneMode.h"
#include "orb/input/gamepad/OrbGamepadModel.h"
#include "orb/input/gamepad/mappings/OrbGamepadMapping.h"
#include "orb/util/IOrbDestroyable.h"
#include "platform/ui/GameInputDevice.h"
#include "runtime/Array.h"
#include "runtime/Reflect.h"
#include "runtime/Weak.h"

class OrbGamepadManager;
class OrbGamepadButtonList;
class OrbGamepadAnalogList;
class OrbGamepadMotionValueList;
class OrbGamepadPointerValueList;

// One connected gamepad. Each frame it reads its device's controls into one button per raw id
// (pressed while the control lies beyond the dead zone) and turns stick movement into presses
// of the sticks' direction ids; its model's mapping translates logical inputs to raw ids.
class OrbGamepad : public rt::Object, public IOrbDestroyable {
    RT_CLASS(OrbGamepad);

public:
    OrbGamepad(int32_t id, OrbGamepadManager* manager, std::optional<OrbGamepadModel> model = std::nullopt,
               std::optional<OrbGamepadAttachment> attachment = std::nullopt);
    ~OrbGamepad() override;

    int32_t id;
    OrbGamepadModel model = OrbGamepadModel::XINPUT;
    OrbGamepadModel detectedModel = OrbGamepadModel::XINPUT;
    rt::Ref<OrbGamepadMapping> mapping;
    bool connected = true;
    OrbGamepadAttachment attachment = OrbGamepadAttachment::NONE;
    OrbGamepadDeadZoneMode deadZoneMode = OrbGamepadDeadZoneMode::INDEPENDENT_AXES;
    rt::Ref<OrbGamepadButtonList> pressed;
    rt::Ref<OrbGamepadButtonList> released;
    rt::Ref<OrbGamepadButtonList> justPressed;
    rt::Ref<OrbGamepadButtonList> justReleased;
    rt::Ref<OrbGamepadAnalogList> analog;
    rt::Ref<OrbGamepadMotionValueList> motion;
    rt::Ref<OrbGamepadPointerValueList> pointer;
    rt::Ref<rt::Array> axis;
    bool axisActive = false;
    rt::Weak<OrbGamepadManager> manager;  // the owner
    double _deadZone = 0.15;
    rt::Ref<platform::GameInputDevice> _device;
    rt::Ref<rt::Array> buttons;

    std::optional<std::string> get_name() const;
    double get_deadZone() const;
    // The owning manager while it exists.
    OrbGamepadManager* get_manager() const;
    double set_deadZone(double value);
    OrbGamepadModel set_model(OrbGamepadModel value);
    OrbGamepadAttachment set_attachment(OrbGamepadAttachment value);
    rt::Ref<OrbGamepadMapping> createMappingForModel(OrbGamepadModel value) const;

    void update();
    void reset();
    void destroy() override;

    // The button of a raw id, made and stored on first use; null for -1; a fresh, unstored
    // button for ids below -1.
    rt::Ref<OrbGamepadButton> getButton(int32_t rawID);
    bool isAxisForAnalogStick(int32_t axisID) const;
    OrbGamepadAnalogStick* getAnalogStickByAxis(int32_t axisID) const;
    double applyAxisFlip(double value, int32_t axisID) const;
    void handleAxisMove(int32_t axis, double newValue, double oldValue);
    void handleAxisMoveSub(OrbGamepadAnalogStick* stick, int32_t axis, double newValue, double oldValue,
                           double sign = 1);

    // Queries: they read the settled buttons and never make one.
    bool checkStatus(int32_t id, int32_t state) const;
    bool checkStatusRaw(int32_t rawID, int32_t state) const;
    bool checkButtonArrayState(const rt::Array* ids, int32_t state) const;
    bool checkButtonArrayStateRaw(const rt::Array* rawIDs, int32_t state) const;
    bool anyButton(int32_t state = 1) const;
    bool anyInput() const;
    int32_t firstPressedRawID() const;
    int32_t firstJustPressedRawID() const;
    int32_t firstJustReleasedRawID() const;
    int32_t firstPressedID() const;
    int32_t firstJustPressedID() const;
    int32_t firstJustReleasedID() const;

    double getAxisValue(int32_t axisID) const;
    double getAxisRaw(int32_t axisID) const;
    double getAxis(int32_t id) const;
    double getAnalogAxisValueIndependent(int32_t axisID) const;
    double getAnalogAxisValueCircular(const OrbGamepadAnalogStick* stick, int32_t axisID) const;
    double getAnalogXAxisValue(const OrbGamepadAnalogStick* stick) const;
    double getAnalogYAxisValue(const OrbGamepadAnalogStick* stick) const;
    double getXAxisRaw(const OrbGamepadAnalogStick* stick) const { return getAnalogXAxisValue(stick); }
    double getYAxisRaw(const OrbGamepadAnalogStick* stick) const { return getAnalogYAxisValue(stick); }
    double getXAxis(int32_t stickID) const;
    double getYAxis(int32_t stickID) const;
    rt::Value getAnalogAxes(int32_t stickID) const;

    std::optional<std::string> getInputLabel(int32_t id) const;
    std::string toString() const;

    // The button at a raw id when there is one; never makes one.
    OrbGamepadButton* findButton(int32_t rawID) const;

private:
    int32_t firstRawIDWhere(bool (*test)(int32_t current)) const;
    int32_t logical(int32_t rawID) const;
};
