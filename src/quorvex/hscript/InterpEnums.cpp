/*
 * Turns a script's enum declaration into values the script can use, and gives those values their
 * text form, equality and reflected members. evalEnum builds one record per enum and stores it
 * among the interpreter's variables under the enum's name. In that record a simple constructor is
 * a finished EnumValue, while one with parameters is a function that makes a new EnumValue on each
 * call. Null `args` marks the simple kind, and the printing and comparing code relies on that
 * difference.
 */
#include "quorvex/hscript/Interp.h"
#include "quorvex/hscript/InterpEnumValue.h"
#include "quorvex/hscript/InterpValues.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Record.h"

namespace quorvex::hscript {

std::string EnumValue::toString() const {
    std::string text = enumName + "." + name;
    if (!args) return text;
    text += "(";
    for (size_t i = 0; i < args->items.size(); ++i) {
        if (i) text += ", ";
        text += args->items[i].toString();
    }
    return text + ")";
}

rt::Ref<rt::Array> EnumValue::getConstructorArgs() const { return args ? args : rt::make<rt::Array>(); }

bool EnumValue::compare(const EnumValue* other) const {
    const EnumValue& o = rt::deref(other);
    if (enumName != o.enumName || name != o.name) return false;
    // Null arguments match only null arguments, so a simple value never equals one built by a
    // call, even a call that left an empty list. The index takes no part in equality.
    if (!args || !o.args) return !args && !o.args;
    if (args->items.size() != o.args->items.size()) return false;
    for (size_t i = 0; i < args->items.size(); ++i)
        if (!values::equals(args->items[i], o.args->items[i])) return false;
    return true;
}

void Interp::evalEnum(const rt::EnumValue& d) {
    const std::string enumName = argOf(d, 0).toString();
    auto object = rt::make<rt::Record>();
    int32_t index = 0;
    if (const rt::Array* ctors = argArray(d, 1))
        for (const rt::Value& item : ctors->items) {
            // The number is taken before the item is checked, so a skipped item still uses up its
            // position and later constructors keep their place in the declaration.
            const int32_t i = index++;
            const rt::EnumValue* c = item.asEnumValue();
            if (!c) continue;
            const std::string ctor = argOf(*c, 0).toString();
            if (c->index == EnumType::ESimple) {
                object->set(rt::Name(ctor), rt::Value(rt::make<EnumValue>(enumName, ctor, i, nullptr)));
                continue;
            }
            std::vector<bool> optional;
            int32_t required = 0;
            if (const rt::Array* params = argArray(*c, 1))
                for (const rt::Value& p : params->items) {
                    optional.push_back(rt::getField(p, "opt").toBool());
                    if (!optional.back()) ++required;
                }
            // The function may be kept and called long after this declaration has run, so it
            // copies a handle and looks the interpreter up only to report an error.
            const InterpHandle h = handle();
            object->set(rt::Name(ctor), rt::Value(rt::makeFunction(ctor, -1, [=](std::span<const rt::Value> args) {
                const int32_t given = static_cast<int32_t>(args.size());
                auto list = rt::make<rt::Array>();
                if (given == static_cast<int32_t>(optional.size())) {
                    list->items.assign(args.begin(), args.end());
                } else {
                    if (given < required)
                        liveInterp(h).error(ErrorDef::make(
                            ErrorDef::ECustom, rt::Value("Invalid number of parameters. Got " + std::to_string(given) +
                                                         ", required " + std::to_string(required) + " for enum '" +
                                                         enumName + "'")));
                    // Arguments beyond the required ones go to optional parameters from left to
                    // right, and the rest become null. With parameters (a, ?b, ?c) and two
                    // arguments, spare is 1: a and b take them and c is null. With four arguments,
                    // three are read and the last is ignored.
                    int32_t spare = given - required;
                    size_t read = 0;
                    for (bool opt : optional) {
                        if (!opt || spare > 0) {
                            if (opt) --spare;
                            list->push(args[read++]);
                        } else {
                            list->push(rt::Value());
                        }
                    }
                }
                return rt::Value(rt::make<EnumValue>(enumName, ctor, i, list));
            })));
        }
    variables->set(enumName, rt::Value(object));
}

RT_REFLECT(EnumValue, "quorvex.hscript.EnumValue", rt::Object) {
    r.construct([](rt::Args a) {
        return rt::make<EnumValue>(a.str(0), a.str(1), a.integer(2), rt::Ref<rt::Array>(a.value(3).asArray()));
    });
    r.field("enumName", &EnumValue::enumName);
    r.field("name", &EnumValue::name);
    r.field("index", &EnumValue::index);
    r.field("args", &EnumValue::args);
    r.method("toString", &EnumValue::toString);
    r.method("getEnumName", [](EnumValue* self) { return self->getEnumName(); });
    r.method("getConstructorArgs", &EnumValue::getConstructorArgs);
    r.method("compare", [](EnumValue* self, EnumValue* other) { return self->compare(other); });
}

}  // namespace quorvex::hscript
