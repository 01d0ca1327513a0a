#pragma once

#include <cstdint>
#include <optional>

#include "platform/geom/ColorTransform.h"
#include "runtime/Enum.h"
#include "runtime/Value.h"

// The colour effect a keyframe or instance record describes, before it becomes a runtime effect.
struct ColorEffect {
    enum Kind { None, Brightness, Tint, Alpha, Advanced };
    Kind kind = None;
    // Brightness, alpha or tint amount.
    double amount = 0;
    // Tint colour 0xRRGGBB.
    int32_t color = 0;
    platform::ColorTransform transform;

    // The registered enumeration "orbanimate.data.ColorEffect": None, Brightness(amount),
    // Tint(color, amount), Alpha(amount), Advanced(transform).
    static const rt::EnumInfo* reflected();
    rt::Value toValue() const;
    // The effect of a value of the enumeration; none for any other value. Arguments convert as
    // numbers; Advanced's is used only when it is a colour transform (identity otherwise).
    static std::optional<ColorEffect> fromValue(const rt::Value& value);
};
