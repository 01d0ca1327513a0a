#pragma once

#include <cstdint>

#include "runtime/Reflect.h"
#include "shaders/RGBPalette.h"
#include "runtime/Weak.h"

class OrbSprite;

// One sprite's view of a palette shared among many sprites. It puts the palette's shader on the
// sprite and gives the sprite a private copy of the palette on the first change to a value that
// differs from the shared one; changes to the shared value make no copy.
class RGBShaderReference : public rt::Object {
    RT_CLASS(RGBShaderReference);

public:
    RGBShaderReference(OrbSprite* owner, rt::Ref<RGBPalette> palette);

    // The values last set through this reference.
    uint32_t r = 0;
    uint32_t g = 0;
    uint32_t b = 0;
    double mult = 0;
    bool enabled = true;
    // The palette in use: the shared one until a copy is made, then the copy.
    rt::Ref<RGBPalette> parent;
    // The sprite whose shader this sets; it owns the reference.
    rt::Weak<OrbSprite> _owner;
    // The shared palette; never replaced.
    rt::Ref<RGBPalette> _original;
    // Whether a differing change may still make a private copy.
    bool allowNew = true;

    // Each returns the value now in force.
    uint32_t set_r(uint32_t color);
    uint32_t set_g(uint32_t color);
    uint32_t set_b(uint32_t color);
    double set_mult(double value);
    // Shows `parent`'s shader on the owner, or none.
    bool set_enabled(bool value);
    // Makes the private copy now, once.
    void cloneOriginal();
};
