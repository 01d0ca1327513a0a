#pragma once

#include <string>

#include "objects/Alphabet.h"

// A letter text that follows another sprite, its tracker: every update it stands at the
// tracker's position plus (`offsetX`, `offsetY`) and takes the tracker's visibility (unless
// `copyVisible` is off) and, with `copyAlpha`, its alpha. Options pages show values beside
// their names with it.
class AttachedText : public Alphabet {
    RT_CLASS(AttachedText);

public:
    // Plain text at (0, 0), scaled by `scale` on both axes.
    explicit AttachedText(const std::string& text = "", double offsetX = 0, double offsetY = 0, bool bold = false,
                          double scale = 1);

    double offsetX = 0;
    double offsetY = 0;
    rt::Ref<OrbSprite> sprTracker;
    bool copyVisible = true;
    bool copyAlpha = false;

    void update(double elapsed) override;
};
