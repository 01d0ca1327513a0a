#pragma once

#include <string>

#include "runtime/Reflect.h"

namespace quorvex::rune {

// The result of one successful call of a script function: its name, the function value and what
// it returned.
class RuneCall : public rt::Object {
    RT_CLASS(RuneCall);

public:
    RuneCall() = default;
    RuneCall(std::string funName, rt::Value signature, rt::Value returnValue)
        : funName(std::move(funName)), signature(std::move(signature)), returnValue(std::move(returnValue)) {}

    std::string funName;
    rt::Value signature;
    rt::Value returnValue;
};

}  // namespace quorvex::rune
