#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "orb/input/gamepad/OrbGamepadAnalogStick.h"
#include "orb/input/gamepad/OrbGamepadAttachment.h"
#include "orb/input/gamepad/mappings/Manufacturer.h"
#include "runtime/Reflect.h"

// A controller model's translation between its raw control ids and the logical inputs of
// OrbGamepadInputID, its two sticks, which axes are flipped or carry motion, and short labels.
// The base maps nothing: every model overrides what it has. Maps are made through `create`,
// which hands over the attachment and then lets the model set its values.
class OrbGamepadMapping : public rt::Object {
    RT_CLASS(OrbGamepadMapping);

public:
    template <class M>
    static rt::Ref<M> create(std::optional<OrbGamepadAttachment> attachment = std::nullopt) {
        rt::Ref<M> map = rt::make<M>();
        if (attachment) map->set_attachment(*attachment);
        map->initValues();
        return map;
    }

    bool supportsMotion = false;
    bool supportsPointer = false;
    rt::Ref<OrbGamepadAnalogStick> leftStick;
    rt::Ref<OrbGamepadAnalogStick> rightStick;
    OrbGamepadAttachment attachment = OrbGamepadAttachment::NONE;
    std::optional<Manufacturer> manufacturer;

    virtual void initValues() {}
    virtual int32_t getID(int32_t rawID) const;
    virtual int32_t getRawID(int32_t id) const;
    virtual bool isAxisFlipped(int32_t axisID) const;
    virtual bool isAxisForMotion(int32_t axisID) const;
    virtual OrbGamepadAttachment set_attachment(OrbGamepadAttachment value);
    virtual std::optional<std::string> getInputLabel(int32_t id) const;

    // `leftStick` for LEFT_ANALOG_STICK, `rightStick` for RIGHT_ANALOG_STICK, else null.
    OrbGamepadAnalogStick* getAnalogStick(int32_t id) const;

    // One logical input and the model's raw id for it. `reversible` rows also answer `getID`.
    struct Row {
        int32_t input;
        int32_t raw;
        bool reversible = true;
    };
    // A logical input and its label, for the models that name their buttons themselves.
    struct Label {
        int32_t input;
        const char* text;
    };

protected:
    // The raw id's input among the reversible rows, else the stick direction of the map's own
    // sticks that it stands for, else NONE.
    int32_t idFromRows(std::span<const Row> rows, int32_t rawID) const;
    // The raw id's input among the reversible rows only; NONE when none.
    static int32_t inputFromRows(std::span<const Row> rows, int32_t rawID);
    // The direction input (of the left or the right stick's set) that a direction id of the
    // stick stands for, tried up, down, left, right; NONE when none or no stick.
    static int32_t directionInput(const OrbGamepadAnalogStick* stick, int32_t rawID, bool rightStickInputs);
    // The input's raw id among the rows, else the direction id of the model's own stick records
    // for the eight stick-direction inputs, else -1.
    static int32_t rawFromRows(std::span<const Row> rows, int32_t id, const OrbGamepadAnalogStick* left,
                               const OrbGamepadAnalogStick* right);
    // The model's own label for the input, else the base label.
    std::optional<std::string> labelFrom(std::span<const Label> labels, int32_t id) const;
};
