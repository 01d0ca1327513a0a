#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "objects/Alphabet.h"
#include "runtime/Array.h"
#include "runtime/Enum.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

// What an option row holds and how the page edits it.
enum class OptionType : uint8_t { BOOL, INT, FLOAT, PERCENT, STRING, KEYBIND };
RT_DECLARE_ENUM(OptionType);

// One row of an options page: a typed handle on the field `variable` of the live settings record,
// with its translated name and description, the limits, steps and choices the page edits it with,
// the template its value is shown in and a callback run after every change. `getValue` and
// `setValue` are replaceable functions; by default they read and write the settings field (for a
// key-binding row, the keyboard or gamepad entry of the record the field holds).
class Option : public rt::Object {
    RT_CLASS(Option);

public:
    Option(const std::string& name, const std::string& description, const std::string& variable,
           OptionType type = OptionType::BOOL, rt::Ref<rt::Array> options = nullptr,
           const std::optional<std::string>& translation = std::nullopt);

    // The value text beside the row name; null for check-box rows.
    rt::Ref<Alphabet> child;
    rt::Value onChange;
    OptionType type = OptionType::BOOL;
    // Change per second while left or right is held.
    double scrollSpeed = 50;
    std::string variable;
    rt::Value defaultValue;
    // Index of the current choice of a STRING row.
    int32_t curOption = 0;
    rt::Ref<rt::Array> options;
    rt::Value changeValue = rt::Value(1);
    // Null bounds do not limit.
    rt::Value minValue;
    rt::Value maxValue;
    int32_t decimals = 1;
    // "%v" stands for the value, "%d" for the default value.
    std::string displayFormat = "%v";
    std::string description;
    std::string name = "Unknown";
    // Records with `keyboard` and `gamepad` key names (KEYBIND rows).
    rt::Value defaultKeys;
    rt::Value keys;
    rt::Value getValue;
    rt::Value setValue;
    std::string _name;
    std::optional<std::string> _text;
    std::string _translationKey;

    // The row's value, through `getValue`.
    rt::Value value() const;
    // Writes the row's value, through `setValue`.
    void assign(const rt::Value& newValue);
    // Runs `onChange` when there is one.
    void change();
    std::optional<std::string> get_text() const { return _text; }
    // Stores the value text and shows it in `child` (a phrase may word the value); nothing
    // without a child.
    std::optional<std::string> set_text(const std::optional<std::string>& newValue = std::string());

private:
    rt::Value readSetting() const;
    void writeSetting(const rt::Value& newValue);
    // The entry of a KEYBIND record for the current input mode.
    static const char* modeEntry();
};
