#pragma once

// The text of the rt::Error that `run` raises, or "" when it raises none.

#include <functional>
#include <string>

#include "runtime/Error.h"

inline std::string errorOf(const std::function<void()>& run) {
    try {
        run();
    } catch (const rt::Error& e) {
        return e.value().toString();
    }
    return "";
}
