#pragma once

#include <cstdint>
#include <string>

#include "runtime/Reflect.h"

// The engine's colour vocabulary as a plain class with integer results, for scripts: fifteen
// named colours (ordinary statics a script may reassign) and the colour conversions.
class CustomOrbColor final : public rt::Object {
    RT_CLASS(CustomOrbColor);

public:
    CustomOrbColor() = delete;

    static int32_t TRANSPARENT, BLACK, WHITE, GRAY, GREEN, LIME, YELLOW, ORANGE, RED, PURPLE, BLUE, BROWN, PINK,
        MAGENTA, CYAN;

    // The colour a text names; 0 when it names none.
    static int32_t fromString(const std::string& text);
};
