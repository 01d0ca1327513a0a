#pragma once

#include <cstdint>

#include "runtime/Record.h"
#include "runtime/Ref.h"

class OrbSprite;

// The look of a widget part as a plain record {bgColor, textColor, bgAlpha} that owners may
// replace or change at any time: it is read by name each time it is applied, and a missing
// field (or a missing record) reads as 0.
struct VorpaUIStyle {
    static rt::Ref<rt::Record> make(uint32_t bgColor, uint32_t textColor, double bgAlpha);
    static uint32_t bgColor(const rt::Record* style);
    static uint32_t textColor(const rt::Record* style);
    static double bgAlpha(const rt::Record* style);
    // The background takes bgColor and bgAlpha, the caption textColor; either may be null.
    static void apply(const rt::Record* style, OrbSprite* background, OrbSprite* caption);
};
