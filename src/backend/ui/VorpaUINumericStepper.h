#pragma once

#include <cstdint>
#include <string>

#include "backend/ui/VorpaUIInputText.h"

// The editors' field for a bounded number: a text field that keeps only the characters a number
// of its kind can hold, with a plus and a minus button on its right. A button press moves the
// value by `step`; typed text is read back into the value when the field loses the keyboard.
// The value stays within `min` and `max`, rounded to `decimals` places; in percent mode it is a
// fraction shown and typed as a percentage. Values set from code are clamped and rounded as
// numbers. Every change the user makes calls `onValueChange`,
// then sends CHANGE_EVENT; setting values from code does neither.
class VorpaUINumericStepper : public VorpaUIInputText {
    RT_CLASS(VorpaUINumericStepper);

public:
    static std::string CHANGE_EVENT;

    explicit VorpaUINumericStepper(double x = 0, double y = 0, double step = 1, double defValue = 0, double min = -999,
                                   double max = 999, int32_t decimals = 0, int32_t width = 60, bool isPercent = false);
    ~VorpaUINumericStepper() override;

    double step = 0;
    double min = 0;
    double max = 0;
    int32_t decimals = 0;
    bool isPercent = false;
    rt::Ref<OrbSprite> buttonPlus;
    rt::Ref<OrbSprite> buttonMinus;
    rt::Value onValueChange;
    double value = 0;
    bool broadcastStepperEvent = true;

    double set_min(double v);
    double set_max(double v);
    int32_t set_decimals(int32_t v);
    bool set_isPercent(bool v);
    double set_value(double v);

    // Reads the text into `value` (clamped, rounded) and writes the value back as text.
    void _updateValue();
    // Keeps digits, and the point, "%" and minus sign where the settings allow them.
    void _updateFilter();
    // onValueChange, then the widget event.
    void _internalOnChange();

    void update(double elapsed) override;

protected:
    // The inner box leaves room for the buttons.
    void sizeParts(double width, double height) override;

private:
    // What the field's unfocus callback reaches the stepper through; cut when it goes.
    struct Link : rt::Object {
        VorpaUINumericStepper* stepper = nullptr;
    };
    rt::Ref<Link> link_;
    // The filter `_updateFilter` last made and its pattern: the same settings keep the same filter.
    rt::Ref<rt::EReg> filter_;
    std::string filterPattern_;

    // `value` = v clamped to the bounds (NaN as 0) and rounded; the text shows it.
    void store(double v);
    // The value as the field shows it: a percentage (without "%") or the number.
    std::string shown(double v) const;
};
