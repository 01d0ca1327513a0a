#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/BytesInput.h"
#include "runtime/Reflect.h"

// The gaps an AngelCode font keeps between glyphs.
class BMFontSpacing : public rt::Object {
    RT_CLASS(BMFontSpacing);

public:
    explicit BMFontSpacing(int32_t x = 0, int32_t y = 0) : x(x), y(y) {}

    int32_t x, y;

    // Up to two comma-separated whole numbers; missing or unreadable ones are 0.
    static rt::Ref<BMFontSpacing> fromString(const std::optional<std::string>& text);
    // Two unsigned bytes.
    static rt::Ref<BMFontSpacing> fromBytes(rt::BytesInput& input);
};
