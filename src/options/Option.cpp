/*
 * Binds one options row to a settings field by name and fills in what its type needs. The
 * constructor installs the default accessors first, because its later steps go through them: the
 * default is written when the setting reads null, and a STRING row then looks up its current
 * choice. value() and assign() call whatever functions getValue and setValue hold, so replacing
 * those redirects both. Key-binding rows go one level deeper, to the entry for the input mode in
 * use at the moment of the call.
 */
#include "options/Option.h"

#include <algorithm>

#include "backend/ClientPrefs.h"
#include "backend/Controls.h"
#include "backend/Language.h"
#include "options/OptionValues.h"
#include "runtime/ClassInfo.h"
#include "runtime/Function.h"
#include "runtime/Record.h"

// The names must stay in the order of the enum, since the reflected constructor casts the index of
// the runtime value straight to OptionType.
RT_ENUM(OptionType, "options.OptionType", "BOOL", "INT", "FLOAT", "PERCENT", "STRING", "KEYBIND");

namespace {

// Builds a new record on each call, so defaultKeys and keys start as separate records and a change
// to one leaves the other alone.
rt::Value keyRecord() {
    auto record = rt::make<rt::Record>();
    record->set("keyboard", rt::Value("NONE"));
    record->set("gamepad", rt::Value("NONE"));
    return rt::Value(record);
}

}  // namespace

Option::Option(const std::string& name, const std::string& description, const std::string& variable, OptionType type,
               rt::Ref<rt::Array> options, const std::optional<std::string>& translation)
    : type(type), variable(variable), options(std::move(options)), _name(name), _translationKey(translation.value_or(name)) {
    // The default accessors reach the row through a raw pointer: the row owns them.
    getValue = rt::Value(rt::makeFunction("getValue", 0, [this](std::span<const rt::Value>) { return readSetting(); }));
    setValue = rt::Value(rt::makeFunction("setValue", 1, [this](std::span<const rt::Value> args) {
        writeSetting(args.empty() ? rt::Value() : args[0]);
        return rt::Value();
    }));
    this->name = Language::getPhrase("setting_" + _translationKey, rt::Value(name));
    this->description = Language::getPhrase("description_" + _translationKey, rt::Value(description));
    if (type != OptionType::KEYBIND) defaultValue = rt::getField(rt::Value(ClientPrefs::defaultData), variable);

    switch (type) {
        case OptionType::BOOL:
            if (defaultValue.isNull()) defaultValue = rt::Value(false);
            break;
        case OptionType::INT:
        case OptionType::FLOAT:
            if (defaultValue.isNull()) defaultValue = rt::Value(0);
            break;
        case OptionType::PERCENT:
            if (defaultValue.isNull()) defaultValue = rt::Value(1);
            // With this template 0.5 reads as 50 and a percent sign: compose scales the value by
            // 100, and the last sign of the template stays as it is.
            displayFormat = "%v%";
            changeValue = rt::Value(0.01);
            minValue = rt::Value(0);
            maxValue = rt::Value(1);
            scrollSpeed = 0.5;
            decimals = 2;
            break;
        case OptionType::STRING:
            // The first choice replaces the default read from ClientPrefs, which stands only when
            // there are no choices. The member is used because the parameter was moved from.
            if (this->options && this->options->length() > 0) defaultValue = this->options->get(0);
            if (defaultValue.isNull()) defaultValue = rt::Value("");
            break;
        case OptionType::KEYBIND:
            defaultValue = rt::Value("");
            defaultKeys = keyRecord();
            keys = keyRecord();
            break;
    }
    // Only a null setting is filled in, so a saved false, 0 or empty text survives. For a KEYBIND
    // row whose field holds no record this write does nothing.
    if (value().isNull()) assign(defaultValue);
    if (type == OptionType::STRING && this->options) {
        // choiceIndex gives -1 for a value that is not among the choices; the row then starts at
        // index 0 while the setting keeps its value.
        curOption = std::max(0, optionvalues::choiceIndex(this->options.get(), value()));
    }
}

const char* Option::modeEntry() {
    return Controls::instance && Controls::instance->controllerMode ? "gamepad" : "keyboard";
}

rt::Value Option::readSetting() const {
    const rt::Value field = rt::getField(rt::Value(ClientPrefs::data), variable);
    if (type == OptionType::KEYBIND) return field.isNull() ? rt::Value() : rt::getField(field, modeEntry());
    return field;
}

void Option::writeSetting(const rt::Value& newValue) {
    if (type == OptionType::KEYBIND) {
        const rt::Value record = rt::getField(rt::Value(ClientPrefs::data), variable);
        if (!record.isNull()) rt::setField(record, modeEntry(), newValue);
        return;
    }
    rt::setField(rt::Value(ClientPrefs::data), variable, newValue);
}

rt::Value Option::value() const { return rt::callValue(getValue); }

void Option::assign(const rt::Value& newValue) { rt::callValue(setValue, newValue); }

void Option::change() {
    if (!onChange.isNull()) rt::callValue(onChange);
}

std::optional<std::string> Option::set_text(const std::optional<std::string>& newValue) {
    if (!child) return std::nullopt;
    _text = newValue.value_or("");
    // For the translation key Quality and the value Low the phrase key is setting_Quality-Low. The
    // plain text goes along as the second argument, and _text keeps it whatever the child shows.
    child->set_text(Language::getPhrase("setting_" + _translationKey + "-" + value().toString(), rt::Value(*_text)));
    return _text;
}

RT_REFLECT(Option, "options.Option", rt::Object) {
    using C = Option;
    r.construct([](rt::Args a) {
        const rt::EnumValue* kind = a.value(3).asEnumValue();
        const rt::Value translation = a.value(5);
        return rt::make<Option>(a.str(0), a.str(1), a.str(2),
                                kind ? static_cast<OptionType>(kind->index) : OptionType::BOOL,
                                rt::Ref<rt::Array>(a.value(4).asArray()),
                                translation.isNull() ? std::nullopt : std::optional<std::string>(translation.toString()));
    });
    r.field("child", &C::child);
    r.property("text", &C::get_text, &C::set_text);
    r.functionField("onChange", &C::onChange);
    r.field("type", &C::type);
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
    r.field("description", &C::description);
    r.field("name", &C::name);
    r.field("defaultKeys", &C::defaultKeys);
    r.field("keys", &C::keys);
    r.functionField("getValue", &C::getValue);
    r.functionField("setValue", &C::setValue);
    r.field("_name", &C::_name);
    r.field("_text", &C::_text);
    r.field("_translationKey", &C::_translationKey);
    r.method("change", &C::change);
    r.method("get_text", &C::get_text);
    r.method("set_text", &C::set_text);
}
