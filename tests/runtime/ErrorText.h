#pragma once

#include <string>

#include "runtime/Error.h"

// The text of the rt::Error that `f` raises, or "no error".
template <class F>
std::string errorText(F f) {
    try {
        f();
    } catch (const rt::Error& e) {
        return e.value().toString();
    }
    return "no error";
}
