#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "orb/group/OrbTypedSpriteGroup.h"
#include "orb/math/OrbBasePoint.h"
#include "runtime/Record.h"

// A horizontal two-colour progress bar: a frame image over two white fill sprites, tinted by
// their `color`, that split its inner area at `percent`. Every frame it reads `valueFunction`,
// maps the value from `bounds` onto 0..100 and moves the split when the percentage changed.
class Bar : public OrbTypedSpriteGroup {
    RT_CLASS(Bar);

public:
    // A null image is "healthBar".
    explicit Bar(double x = 0, double y = 0, const std::optional<std::string>& image = "healthBar",
                 const rt::Value& valueFunction = rt::Value(), double boundX = 0, double boundY = 1);

    rt::Ref<OrbSprite> leftBar;
    rt::Ref<OrbSprite> rightBar;
    // The frame, drawn over both fills.
    rt::Ref<OrbSprite> bg;
    // () -> number; the shown value.
    rt::Value valueFunction;
    double percent = 0;
    // {min, max}: the values shown as 0 and 100 percent.
    rt::Ref<rt::Record> bounds = rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{
        {"min", 0}, {"max", 1}});
    // The left part covers `percent` of the inner width; else the remainder.
    bool leftToRight = true;
    // World x of the split point.
    double barCenter = 0;
    // The inner (fill) area, `barOffset` inside the frame.
    int32_t barWidth = 1;
    int32_t barHeight = 1;
    rt::Ref<OrbBasePoint> barOffset = rt::make<OrbBasePoint>(3, 3);
    // When false, `update` leaves `percent` alone.
    bool enabled = true;

    void setBounds(double min, double max);
    // A null colour leaves its side as it is.
    void setColors(std::optional<uint32_t> left, std::optional<uint32_t> right);
    // Places the fills and cuts their clip rectangles at `percent`.
    void updateBar();
    // Sizes both fills to the frame with full clip rectangles, then `updateBar`.
    void regenerateClips();
    double set_percent(double value);
    bool set_leftToRight(bool value);
    int32_t set_barWidth(int32_t value);
    int32_t set_barHeight(int32_t value);

    void update(double elapsed) override;
};
