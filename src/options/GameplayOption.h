#pragma once

#include <optional>
#include <string>

#include "objects/Alphabet.h"
#include "options/Option.h"
#include "runtime/Array.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

// One row of the gameplay-modifier menu: a typed value kept in the modifier map of the settings
// under `variable`, with the limits, steps and choices the menu edits it with.
class GameplayOption : public rt::Object {
    RT_CLASS(GameplayOption);

public:
    // Stands for "no default given": the type's default is taken.
    static constexpr const char* kNoDefault = "null variable value";

    GameplayOption(const std::string& name, const std::string& variable, OptionType type,
                   rt::Value defaultValue = rt::Value(kNoDefault), rt::Ref<rt::Array> options = nullptr);

    rt::Ref<Alphabet> child;
    rt::Value onChange;
    OptionType type = OptionType::BOOL;
    // Free for scripts.
    bool showBoyfriend = false;
    double scrollSpeed = 50;
    std::string variable;
    rt::Value defaultValue;
    int32_t curOption = 0;
    rt::Ref<rt::Array> options;
    rt::Value changeValue = rt::Value(1);
    rt::Value minValue;
    rt::Value maxValue;
    int32_t decimals = 1;
    std::string displayFormat = "%v";
    std::string name = "Unknown";
    std::string _name;
    std::optional<std::string> _text;

    rt::Value getValue() const;
    void setValue(const rt::Value& value);
    void change();
    void setChild(const rt::Value& newChild);
    std::optional<std::string> get_text() const { return _text; }
    std::optional<std::string> set_text(const std::optional<std::string>& newValue = std::string());
};
