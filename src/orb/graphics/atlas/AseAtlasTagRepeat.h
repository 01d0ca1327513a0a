#pragma once

#include <optional>
#include <string>

#include "runtime/Reflect.h"

// The repeat count of an Aseprite animation tag, as text.
class AseAtlasTagRepeat : public rt::Object {
    RT_CLASS(AseAtlasTagRepeat);

public:
    // Null when the text holds no integer.
    static std::optional<int32_t> toInt(const std::optional<std::string>& text);
    // A tag without a count loops; otherwise it loops when it repeats more than once.
    static bool get_loops(const std::optional<std::string>& text);
};
