/*
 * Keeps a menu row's value in the settings' modifier map, while the row itself holds only how to
 * edit and show it. Construction settles the default, stores it when the map has no value, and
 * then sets percent limits or looks up the current choice, which needs the stored value to be
 * there. Storing and announcing are separate steps: setValue does not run the callback, change
 * does. The reflection block at the end gives scripts the same members by name.
 */
#include "options/GameplayOption.h"

#include <algorithm>

#include "backend/ClientPrefs.h"
#include "backend/Language.h"
#include "options/OptionValues.h"
#include "runtime/Function.h"

GameplayOption::GameplayOption(const std::string& name, const std::string& variable, OptionType type,
                               rt::Value defaultValue, rt::Ref<rt::Array> options)
    : type(type), variable(variable), defaultValue(std::move(defaultValue)), options(std::move(options)), _name(name) {
    this->name = Language::getPhrase("setting_" + name, rt::Value(name));
    // The marker is compared by value, so a default equal to that very text counts as not given.
    if (this->defaultValue == rt::Value(kNoDefault)) {
        switch (type) {
            case OptionType::BOOL: this->defaultValue = rt::Value(false); break;
            case OptionType::INT:
            case OptionType::FLOAT: this->defaultValue = rt::Value(0); break;
            case OptionType::PERCENT: this->defaultValue = rt::Value(1); break;
            case OptionType::STRING:
                this->defaultValue = rt::Value("");
                // The length is tested first because a missing or empty list has no first choice
                // to take.
                if (this->options && this->options->length() > 0) this->defaultValue = this->options->get(0);
                break;
            case OptionType::KEYBIND: break;
        }
    }
    // Null alone counts as absent, so a stored false or 0 survives. The default goes into the map
    // at once, not just into the row.
    if (getValue().isNull()) setValue(this->defaultValue);
    if (type == OptionType::PERCENT) {
        displayFormat = "%v%";
        changeValue = rt::Value(0.01);
        minValue = rt::Value(0);
        maxValue = rt::Value(1);
        scrollSpeed = 0.5;
        decimals = 2;
    } else if (type == OptionType::STRING && this->options) {
        // A negative index is raised to 0, so curOption can be used as a position in the list. The
        // stored value stays as it is.
        curOption = std::max(0, optionvalues::choiceIndex(this->options.get(), getValue()));
    }
}

rt::Value GameplayOption::getValue() const {
    const rt::StringMap* settings = ClientPrefs::data->gameplaySettings.get();
    // A missing map and a missing key both give null, which the constructor relies on to apply the
    // default.
    return settings && settings->exists(variable) ? settings->get(variable) : rt::Value();
}

void GameplayOption::setValue(const rt::Value& value) {
    if (!ClientPrefs::data->gameplaySettings) ClientPrefs::data->gameplaySettings = rt::make<rt::StringMap>();
    ClientPrefs::data->gameplaySettings->set(variable, value);
}

void GameplayOption::change() {
    if (!onChange.isNull()) rt::callValue(onChange);
}

void GameplayOption::setChild(const rt::Value& newChild) { child = rt::Ref<Alphabet>(newChild.as<Alphabet>()); }

std::optional<std::string> GameplayOption::set_text(const std::optional<std::string>& newValue) {
    // Without a child nothing is stored, so setChild has to come before the first text.
    if (!child) return std::nullopt;
    _text = newValue.value_or("");
    // With _name "Scroll Type" and the text "constant" the phrase key is "setting_Scroll
    // Type-constant". _text keeps the untranslated form, and the child shows the phrase.
    child->set_text(Language::getPhrase("setting_" + _name + "-" + *_text, rt::Value(*_text)));
    return _text;
}

RT_REFLECT(GameplayOption, "options.GameplayOption", rt::Object) {
    using C = GameplayOption;
    r.construct([](rt::Args a) {
        const rt::EnumValue* kind = a.value(2).asEnumValue();
        // A third argument that is not an enum value gives a BOOL row. An omitted fourth argument
        // becomes the marker, while an explicit null is passed on as the default itself.
        return rt::make<GameplayOption>(a.str(0), a.str(1), kind ? static_cast<OptionType>(kind->index) : OptionType::BOOL,
                                        a.size() > 3 ? a.value(3) : rt::Value(C::kNoDefault),
                                        rt::Ref<rt::Array>(a.value(4).asArray()));
    });
    r.field("child", &C::child);
    r.property("text", &C::get_text, &C::set_text);
    r.functionField("onChange", &C::onChange);
    r.field("type", &C::type);
    r.field("showBoyfriend", &C::showBoyfriend);
    r.field("scrollSpeed", &C::scrollSpeed);
    r.field("variable", &C::variable);
    r.field("defaultValue", &C::defaultValue);
    r.field("curOption", &C::curOption);
    r.field("options", &C::options);
    r.field("changeValue", &C::changeValue);
    r.field("minValue", &C::minValue);
    r.field("maxValue", &C::maxValue);
    r.field("decimals", &C::decimals);
    r.field("displayFormat", &C::displayFormat);
    r.field("name", &C::name);
    r.field("_name", &C::_name);
    r.field("_text", &C::_text);
    r.method("change", &C::change);
    r.method("getValue", &C::getValue);
    r.method("setValue", &C::setValue);
    r.method("setChild", &C::setChild);
    r.method("get_text", &C::get_text);
    r.method("set_text", &C::set_text);
}
