#pragma once

#include <optional>
#include <string>

#include "runtime/Reflect.h"

// A colour of an Aseprite description: a leading "#" and hexadecimal digits.
class AseAtlasColor : public rt::Object {
    RT_CLASS(AseAtlasColor);

public:
    // The digits after the first character as one hexadecimal number (32-bit); null for null.
    static std::optional<int32_t> toOrbColor(const std::optional<std::string>& text);
    static std::optional<std::string> toString(const std::optional<std::string>& text) { return text; }
};
