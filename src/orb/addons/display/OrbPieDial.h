#pragma once

#include <array>
#include <cstdint>

#include "orb/OrbSprite.h"
#include "orb/addons/display/OrbPieDialShape.h"
#include "orb/util/OrbColor.h"

// A circular or square progress dial: only the sector from twelve o'clock, clockwise or not,
// covering `amount` (0..1) of the turn shows. Every frame is pre-rendered at construction into
// one sheet, cached under a key made of the parameters and shared by all dials alike; setting
// `amount` only picks a frame.
class OrbPieDial : public OrbSprite {
    RT_CLASS(OrbPieDial);

public:
    // Sheets larger than this on a side are not made: such a dial shows nothing.
    static constexpr int32_t MAX_SHEET_SIDE = 8192;

    // A radius or frame count below 1 counts as 1.
    OrbPieDial(double x, double y, int32_t radius, uint32_t color = 0xFFFFFFFF, int32_t frames = 36,
               OrbPieDialShape shape = OrbPieDialShape::CIRCLE, bool clockwise = true, int32_t innerRadius = 0);

    double amount = 0;
    int32_t pieFrames = 0;

    // Clamped to 0..1; shows frame trunc(amount × pieFrames), frame 0 at 1.
    double set_amount(double value);
    // Nothing at an amount of 0.
    void draw() override;
    void makePieDialGraphic(int32_t radius, uint32_t color, int32_t frames, OrbPieDialShape shape, bool clockwise,
                            int32_t innerRadius);
    rt::Ref<platform::BitmapData> makePieDialGraphicSub(int32_t radius, uint32_t color, int32_t frames,
                                                         OrbPieDialShape shape, bool clockwise, int32_t innerRadius);
    // A sprite whose 2r × 2r bitmap holds the whole shape.
    rt::Ref<OrbSprite> makeFullFrame(int32_t radius, uint32_t color, int32_t frames, OrbPieDialShape shape,
                                     bool clockwise, int32_t innerRadius);
    // Paints the mask of a sector of `sweep` degrees whose edge points along `direction` into the
    // target's bitmap: the sector in the sweep colour over the base colour.
    void drawSweep(double sweep, const OrbBasePoint& direction, OrbSprite& target, std::array<platform::Point, 5>& points,
                   int32_t width, int32_t height, uint32_t baseColor, uint32_t sweepColor);
};
