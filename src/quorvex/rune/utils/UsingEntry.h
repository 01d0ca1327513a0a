#pragma once

#include <string>

#include "runtime/Reflect.h"

namespace quorvex::rune::utils {

// One static-extension entry: the path it answers to and the function that applies it. `call`
// takes the receiver, the method name and the argument array, and returns the result, or null
// to decline.
class UsingEntry : public rt::Object {
    RT_CLASS(UsingEntry);

public:
    UsingEntry() = default;
    UsingEntry(std::string name, rt::Value call) : name(std::move(name)), call(std::move(call)) {}

    // What an entry's function gives when it applied a function that returned nothing, so that
    // the call is not then made a second time the ordinary way; the caller reads it as null.
    static const rt::Value& appliedVoid();
    // The result of an applied function as an entry gives it.
    static rt::Value applied(rt::Value result) { return result.isNull() ? appliedVoid() : result; }

    std::string name;
    rt::Value call;
};

}  // namespace quorvex::rune::utils
