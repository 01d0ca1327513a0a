#pragma once

#include <cstdint>
#include <string>

#include "runtime/Reflect.h"

// The short texts of bound keys shown on the binding pages.
class InputFormatter final : public rt::Object {
    RT_CLASS(InputFormatter);

public:
    InputFormatter() = delete;

    static std::string getKeyName(int32_t key);
    // A name of an engine table made readable: "SCROLL_LOCK" becomes "Scroll Lock".
    static std::string displayName(const std::string& name);
};
