/*
 * Draws a value as two clipped fills under a frame. Each update turns the value into a percentage,
 * and `set_percent` recuts the clip rectangles through `updateBar` when it changed. Size changes
 * go through `regenerateClips`, which resets both fills to the frame's size before the same recut.
 * The split therefore depends on `percent`, the direction, the inner size and `barOffset`
 * together.
 */
#include "objects/Bar.h"

#include <cmath>

#include "backend/ClientPrefs.h"
#include "backend/Paths.h"
#include "orb/math/OrbMath.h"
#include "orb/math/OrbRect.h"
#include "runtime/Function.h"

namespace {
const rt::Name MIN("min");
const rt::Name MAX("max");

// Drops the fraction toward zero: 10.9 becomes 10.
int32_t truncated(double value) { return static_cast<int32_t>(std::trunc(value)); }

// A white fill sprite as large as the frame, shown through its tint.
rt::Ref<OrbSprite> makeFill(OrbSprite& frame) {
    auto fill = rt::make<OrbSprite>();
    fill->makeGraphic(truncated(frame.get_width()), truncated(frame.get_height()), 0xFFFFFFFF);
    return fill;
}
}  // namespace

Bar::Bar(double x, double y, const std::optional<std::string>& image, const rt::Value& valueFunction, double boundX,
         double boundY)
    : OrbTypedSpriteGroup(x, y) {
    this->valueFunction = valueFunction;
    setBounds(boundX, boundY);
    const bool smooth = ClientPrefs::data->antialiasing;
    bg = rt::make<OrbSprite>(0, 0, rt::Value(Paths::image(image.value_or("healthBar"))));
    bg->set_antialiasing(smooth);
    // Leaves the default `barOffset` of 3 free on both sides: a frame 600 wide gives an inner
    // width of 594. The fills do not exist yet, so the setter's call to `regenerateClips` skips
    // them.
    set_barWidth(truncated(bg->get_width() - 6));
    set_barHeight(truncated(bg->get_height() - 6));

    leftBar = makeFill(*bg);
    set_antialiasing(smooth);
    leftBar->set_antialiasing(smooth);
    rightBar = makeFill(*bg);
    rightBar->set_color(0xFF000000);
    rightBar->set_antialiasing(smooth);
    // The order of adding puts the frame over the fills.
    add(leftBar.get());
    add(rightBar.get());
    add(bg.get());
    // First call with both fills present; this sizes and cuts them.
    regenerateClips();
}

void Bar::setBounds(double min, double max) {
    bounds->set(MIN, min);
    bounds->set(MAX, max);
}

void Bar::setColors(std::optional<uint32_t> left, std::optional<uint32_t> right) {
    if (left) leftBar->set_color(*left);
    if (right) rightBar->set_color(*right);
}

void Bar::update(double elapsed) {
    // Turning `enabled` off stops the reading of the value, while the group's sprites still
    // update.
    if (enabled) {
        if (valueFunction.isNull()) {
            set_percent(0);
        } else {
            double value = rt::callValue(valueFunction).toFloat();
            const rt::Value min = bounds ? bounds->get(MIN) : rt::Value();
            const rt::Value max = bounds ? bounds->get(MAX) : rt::Value();
            // Clamping first keeps the percentage within 0..100 for rising bounds.
            if (!min.isNull() && value < min.toFloat()) value = min.toFloat();
            if (!max.isNull() && value > max.toFloat()) value = max.toFloat();
            // Equal bounds leave nothing to map: the bar shows empty rather than dividing by zero.
            const double span = max.toFloat() - min.toFloat();
            // With bounds 0 and 2, a value of 0.5 gives 25.
            set_percent(span == 0 ? 0 : OrbMath::remapToRange(value, min.toFloat(), max.toFloat(), 0, 100));
        }
    }
    OrbTypedSpriteGroup::update(elapsed);
}

void Bar::updateBar() {
    // The setters reach this during construction, before the fills are made.
    if (!leftBar || !rightBar || !bg) return;
    leftBar->setPosition(bg->x, bg->y);
    rightBar->setPosition(bg->x, bg->y);
    // An inner width of 200 at 25 percent gives a left part of 50, or 150 when `leftToRight` is
    // off; the right fill then covers the 25 percent.
    const double leftSize = leftToRight ? barWidth * percent / 100 : barWidth * (1 - percent / 100);
    if (!leftBar->clipRect) leftBar->clipRect = rt::make<OrbRect>();
    if (!rightBar->clipRect) rightBar->clipRect = rt::make<OrbRect>();
    leftBar->clipRect->set(barOffset->x, barOffset->y, leftSize, barHeight);
    // Starts where the left clip ends, so the two parts meet without overlap.
    rightBar->clipRect->set(barOffset->x + leftSize, barOffset->y, barWidth - leftSize, barHeight);
    barCenter = leftBar->x + leftSize + barOffset->x;
    // The rectangles were changed in place, so they are handed to the setter again.
    leftBar->set_clipRect(leftBar->clipRect);
    rightBar->set_clipRect(rightBar->clipRect);
}

void Bar::regenerateClips() {
    if (!bg) return;
    const int32_t width = truncated(bg->get_width());
    const int32_t height = truncated(bg->get_height());
    for (OrbSprite* fill : {leftBar.get(), rightBar.get()}) {
        if (!fill) continue;
        fill->setGraphicSize(width, height);
        fill->updateHitbox();
        // A full-size rectangle replaces the old cut; `updateBar` below narrows it again.
        fill->set_clipRect(rt::make<OrbRect>(0, 0, width, height));
    }
    updateBar();
}

double Bar::set_percent(double value) {
    // An unchanged percentage skips the recut. Code that writes `percent` directly must call
    // `updateBar` itself.
    const bool changed = !(value == percent);
    percent = value;
    if (changed) updateBar();
    return value;
}

bool Bar::set_leftToRight(bool value) {
    leftToRight = value;
    updateBar();
    return value;
}

int32_t Bar::set_barWidth(int32_t value) {
    barWidth = value;
    regenerateClips();
    return value;
}

int32_t Bar::set_barHeight(int32_t value) {
    barHeight = value;
    regenerateClips();
    return value;
}

RT_REFLECT(Bar, "objects.Bar", OrbTypedSpriteGroup) {
    using C = Bar;
    r.construct([](rt::Args a) {
        return rt::make<C>(a.num(0), a.num(1), a.has(2) ? std::optional<std::string>(a.str(2)) : std::nullopt,
                           a.value(3), a.num(4, 0), a.num(5, 1));
    });
    r.field("leftBar", &C::leftBar);
    r.field("rightBar", &C::rightBar);
    r.field("bg", &C::bg);
    r.functionField("valueFunction", &C::valueFunction);
    r.property("percent", &C::percent, nullptr, &C::set_percent);
    r.field("bounds", &C::bounds);
    r.property("leftToRight", &C::leftToRight, nullptr, &C::set_leftToRight);
    r.field("barCenter", &C::barCenter);
    r.property("barWidth", &C::barWidth, nullptr, &C::set_barWidth);
    r.property("barHeight", &C::barHeight, nullptr, &C::set_barHeight);
    // A plain field: a new offset shows only after the next `updateBar`.
    r.field("barOffset", &C::barOffset);
    r.field("enabled", &C::enabled);
    r.method("setBounds", &C::setBounds);
    r.method("setColors", &C::setColors);
    r.method("updateBar", &C::updateBar);
    r.method("regenerateClips", &C::regenerateClips);
    r.method("update", &C::update);
}
