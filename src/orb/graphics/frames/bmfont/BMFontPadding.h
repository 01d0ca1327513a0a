#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/BytesInput.h"
#include "runtime/Reflect.h"

// The margin an AngelCode font keeps around each glyph, in the format's order.
class BMFontPadding : public rt::Object {
    RT_CLASS(BMFontPadding);

public:
    explicit BMFontPadding(int32_t up = 0, int32_t right = 0, int32_t down = 0, int32_t left = 0)
        : up(up), right(right), down(down), left(left) {}

    int32_t up, right, down, left;

    // Up to four comma-separated whole numbers; missing or unreadable ones are 0.
    static rt::Ref<BMFontPadding> fromString(const std::optional<std::string>& text);
    // Four unsigned bytes.
    static rt::Ref<BMFontPadding> fromBytes(rt::BytesInput& input);
};
