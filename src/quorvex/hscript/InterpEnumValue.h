#pragma once

#include <cstdint>
#include <string>

#include "runtime/Array.h"
#include "runtime/Reflect.h"

namespace quorvex::hscript {

// One value of an enum declared by a script: a plain class instance to the interpreter, which
// the type proxy answers for as the host answers for its own enum values.
class EnumValue : public rt::Object {
    RT_CLASS(EnumValue);

public:
    EnumValue() = default;
    EnumValue(std::string enumName, std::string name, int32_t index, rt::Ref<rt::Array> args)
        : enumName(std::move(enumName)), name(std::move(name)), index(index), args(std::move(args)) {}

    // "Enum.Name", or "Enum.Name(a, b)" with the arguments' standard string forms.
    std::string toString() const;
    const std::string& getEnumName() const noexcept { return enumName; }
    // The arguments, or a new empty array for a simple constructor.
    rt::Ref<rt::Array> getConstructorArgs() const;
    // Structural equality: same enum and constructor names, arguments pairwise equal under "==".
    bool compare(const EnumValue* other) const;

    std::string enumName;
    std::string name;
    int32_t index = 0;
    rt::Ref<rt::Array> args;
};

}  // namespace quorvex::hscript
