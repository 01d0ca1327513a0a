#pragma once

#include "objects/BGSprite.h"

// The tank stage's background tank: drives along a large ellipse behind the scenery, tilting as
// it goes, left to right over the top.
class BackgroundTank : public BGSprite {
    RT_CLASS(BackgroundTank);

public:
    BackgroundTank();

    // The ellipse's centre.
    double offsetX = 400;
    double offsetY = 1300;
    // Degrees a second.
    double tankSpeed = 0;
    // Position on the ellipse, degrees.
    double tankAngle = 0;

    void update(double elapsed) override;
};
