#pragma once

#include "orb/OrbSprite.h"
#include "runtime/Error.h"

// The world position of a sprite's rotation origin: its top-left corner moved by `origin`.
// Distances and angles between sprites are measured between these points. A null sprite or
// origin raises "Null Object Reference".
struct SpriteOrigin {
    explicit SpriteOrigin(const rt::Ref<OrbSprite>& sprite)
        : x(rt::deref(sprite).x + rt::deref(sprite->origin).x), y(sprite->y + sprite->origin->y) {}

    double x;
    double y;
};
