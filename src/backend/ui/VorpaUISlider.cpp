/*
 * Builds the slider's parts and turns mouse drags into values. update() maps the pointer linearly
 * from the bar's span to the range, then set_value() clamps the result, rewrites the number and
 * moves the handle. The setters write to the part texts, so the parts must exist before any setter
 * runs. Callbacks can run in the middle of update() and set_decimals().
 */
#include "backend/ui/VorpaUISlider.h"

#include <algorithm>
#include <cstdio>

#include "backend/ui/VorpaUIEventHandler.h"
#include "backend/ui/VorpaUIMouse.h"
#include "orb/OrbG.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orb/math/OrbMath.h"
#include "runtime/Function.h"

std::string VorpaUISlider::CHANGE_EVENT = "slider_change";

namespace {
constexpr int32_t MAX_DECIMALS = 15;

// A white pixel scaled to width × height, tinted.
rt::Ref<OrbSprite> block(double width, double height, uint32_t color) {
    auto sprite = rt::make<OrbSprite>();
    sprite->makeGraphic(1, 1, 0xFFFFFFFF);
    sprite->setGraphicSize(width, height);
    sprite->updateHitbox();
    sprite->set_color(color);
    return sprite;
}

rt::Ref<OrbText> number(uint32_t color) {
    auto text = rt::make<OrbText>(0, 0, 80, std::string(), 8);
    text->set_alignment("center");
    text->set_color(color);
    return text;
}
}  // namespace

VorpaUISlider::VorpaUISlider(double x, double y, const rt::Value& callback, double value, double min, double max,
                             double width, uint32_t mainColor, uint32_t handleColor)
    : OrbTypedSpriteGroup(x, y) {
    onChange = callback;
    bar = block(width, 5, mainColor);
    add(bar.get());
    minText = number(mainColor);
    add(minText.get());
    maxText = number(mainColor);
    add(maxText.get());
    valueText = number(handleColor);
    add(valueText.get());
    labelText = rt::make<OrbText>(0, 0, width, std::string(), 8);
    labelText->set_alignment("center");
    add(labelText.get());
    handle = block(5, 15, handleColor);
    add(handle.get());

    // The parameters hide the members here, and the setters compare against the members, which
    // start at −999 and 999. With min 1000 and max 2000, set_min() first lifts the member max to
    // 1000. Reversed arguments, min 10 and max 5, end as 5 and 5. The value comes last, to be
    // clamped against the final range.
    set_min(min);
    set_max(max);
    set_value(value);
    _updatePositions();
    forceNextUpdate = true;
}

double VorpaUISlider::rounded(double number) const {
    // The bound applies at use while the field keeps what was set: −3 rounds like 0, and 20 like
    // 15.
    return OrbMath::roundDecimal(number, std::clamp(decimals, 0, MAX_DECIMALS));
}

void VorpaUISlider::show(OrbText& text, double number) {
    char buffer[32];
    // "%.15g" drops trailing zeros, so 2.50 shows as 2.5, and its longest output, 22 characters,
    // fits the buffer.
    std::snprintf(buffer, sizeof buffer, "%.15g", rounded(number));
    text.set_text(buffer);
}

std::string VorpaUISlider::get_label() { return rt::deref(labelText).text; }

std::string VorpaUISlider::set_label(const std::optional<std::string>& value) {
    const std::string shown = rt::deref(labelText).set_text(value.value_or(""));
    _updatePositions();
    return shown;
}

double VorpaUISlider::set_min(double value) {
    // set_max() does not call back here, as the old min is already below the new value. With
    // 0..10, set_min(20) gives 20..20.
    if (max < value) set_max(value);
    min = value;
    show(rt::deref(minText), min);
    _updateHandleX();
    return min;
}

double VorpaUISlider::set_max(double value) {
    if (min > value) set_min(value);
    max = value;
    show(rt::deref(maxText), max);
    _updateHandleX();
    return max;
}

double VorpaUISlider::set_value(double value) {
    // With 0..10, 12 becomes 10 and −3 becomes 0. A NaN becomes `max`, because std::min returns
    // its first argument when the comparison fails.
    this->value = std::max(min, std::min(max, value));
    show(rt::deref(valueText), this->value);
    _updateHandleX();
    return this->value;
}

int32_t VorpaUISlider::set_decimals(int32_t value) {
    decimals = value;
    show(rt::deref(minText), min);
    show(rt::deref(maxText), max);
    show(rt::deref(valueText), this->value);
    if (!onChange.isNull()) rt::callValue(onChange, rounded(this->value));
    _updatePositions();
    return decimals;
}

void VorpaUISlider::_updatePositions() {
    OrbSprite& b = rt::deref(bar);
    OrbText& low = rt::deref(minText);
    OrbText& high = rt::deref(maxText);
    OrbText& shown = rt::deref(valueText);
    OrbText& caption = rt::deref(labelText);
    const double barWidth = b.get_width();
    low.set_x(b.x - low.get_width() * 0.5);
    high.set_x(b.x + barWidth - high.get_width() * 0.5);
    shown.set_x(b.x + barWidth * 0.5 - shown.get_width() * 0.5);
    caption.set_x(b.x + barWidth * 0.5 - caption.get_width() * 0.5);
    // Must precede the lines that place parts from the bar's y. With an empty caption the bar
    // stays where it is.
    if (!caption.text.empty()) b.set_y(caption.y + 24);
    low.set_y(b.y + 12);
    high.set_y(b.y + 12);
    shown.set_y(b.y + 12);
    _updateHandleX();
    OrbSprite& knob = rt::deref(handle);
    knob.set_y(b.y + b.get_height() * 0.5 - knob.get_height() * 0.5);
}

// An empty range (min = max) puts the handle at the bar's start instead of dividing by zero.
void VorpaUISlider::_updateHandleX() {
    if (!bar || !handle) return;
    // Uses the rounded value, so the handle moves in steps of the shown precision. With 0..10 on a
    // 200-pixel bar, 2.5 lies 50 along, and a 5-pixel handle starts at 47.5 to be centred there.
    const double along = max == min ? 0 : OrbMath::remapToRange(rounded(value), min, max, 0, bar->get_width());
    handle->set_x(bar->x - handle->get_width() * 0.5 + along);
}

void VorpaUISlider::update(double elapsed) {
    const rt::Ref<VorpaUISlider> self(this);
    OrbTypedSpriteGroup::update(elapsed);
    OrbMouse& mouse = rt::deref(OrbG::mouse);
    if (mouse.get_justMoved() || mouse.get_justPressed() || forceNextUpdate) {
        forceNextUpdate = false;
        const rt::Ref<OrbCamera> camera = get_camera();
        // The press has to land on the bar or the handle; after that the drag follows the pointer
        // anywhere.
        if (mouse.get_justPressed() && !VorpaUIMouse::overOpenList() && (mouse.overlaps(bar.get(), camera) || mouse.overlaps(handle.get(), camera)))
            movingHandle = true;
        if (movingHandle) {
            const double last = rounded(value);
            const double pointerX = VorpaUIMouse::inView(camera).x;
            // An empty range has one value to take.
            OrbSprite& b = rt::deref(bar);
            // A pointer beyond the bar maps outside the range: with a bar from 100 to 300 and
            // 0..10, x = 350 gives 12.5, which set_value() stores as 10.
            const double raw = max == min ? min : OrbMath::remapToRange(pointerX, b.x, b.x + b.get_width(), min, max);
            set_value(raw);
            if (!onChange.isNull() && last != value) {
                rt::callValue(onChange, rounded(value));
                // The callback may tear the slider down: `self` keeps the object allocated, and a
                // null `group` ends the update here.
                if (!group) return;
                if (broadcastSliderEvent) VorpaUIEventHandler::event(CHANGE_EVENT, rt::Value(this));
                if (!group) return;
            }
        }
    }
    // Tested after the move, so movement in the release frame still counts, and outside the
    // pointer block, so a release without movement ends the drag too.
    if (VorpaUIMouse::leftUp()) movingHandle = false;
}

RT_REFLECT(VorpaUISlider, "backend.ui.VorpaUISlider", OrbTypedSpriteGroup) {
    using C = VorpaUISlider;
    r.construct([](rt::Args a) {
        return rt::make<C>(a.num(0), a.num(1), a.value(2), a.num(3, 0), a.num(4, -999), a.num(5, 999),
                           a.num(6, 200), static_cast<uint32_t>(a.integer(7, static_cast<int32_t>(0xFFFFFFFF))),
                           static_cast<uint32_t>(a.integer(8, static_cast<int32_t>(0xFFAAAAAA))));
    });
    r.field("bar", &C::bar);
    r.field("minText", &C::minText);
    r.field("maxText", &C::maxText);
    r.field("valueText", &C::valueText);
    r.field("handle", &C::handle);
    r.property("label", &C::get_label, &C::set_label);
    r.field("labelText", &C::labelText);
    // Script writes go through the setter, which keeps the clamp, the text and the handle in step.
    r.property("value", &C::value, nullptr, &C::set_value);
    r.functionField("onChange", &C::onChange);
    r.property("min", &C::min, nullptr, &C::set_min);
    r.property("max", &C::max, nullptr, &C::set_max);
    r.property("decimals", &C::decimals, nullptr, &C::set_decimals);
    r.field("movingHandle", &C::movingHandle);
    r.field("forceNextUpdate", &C::forceNextUpdate);
    r.field("broadcastSliderEvent", &C::broadcastSliderEvent);
    r.staticField("CHANGE_EVENT", &C::CHANGE_EVENT);
    r.method("_updatePositions", &C::_updatePositions);
    r.method("_updateHandleX", &C::_updateHandleX);
    r.method("update", &C::update);
}
