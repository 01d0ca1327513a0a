/*
 * Runs a numeric field in which a number and its text are kept in step. Typed text is parsed when
 * the unfocus callback runs, while button presses and setters start from the number; both paths
 * end in store, which clamps, rounds and rewrites the text. The character filter depends on the
 * decimals, the percent mode and the minimum, so it is rebuilt before store writes text under new
 * settings. Change notices are sent by the callers of store that act for the user, not by store
 * itself.
 */
#include "backend/ui/VorpaUINumericStepper.h"

#include <algorithm>
#include <cmath>

#include "backend/Paths.h"
#include "backend/ui/VorpaUIEventHandler.h"
#include "backend/ui/VorpaUIMouse.h"
#include "orb/OrbG.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orb/math/OrbMath.h"
#include "runtime/FloatText.h"
#include "runtime/Function.h"
#include "runtime/Numbers.h"

std::string VorpaUINumericStepper::CHANGE_EVENT = "numericstepper_change";

namespace {

// The sheet is cut into 16 by 16 frames, 0 for the normal look and 1 for the pressed one.
rt::Ref<OrbSprite> button(double x, const char* key) {
    auto sprite = rt::make<OrbSprite>(x, 0);
    sprite->loadGraphic(rt::Value(Paths::image(key, "embed")), true, 16, 16);
    sprite->animation->add("normal", rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value(0)}), 30, false);
    sprite->animation->add("pressed", rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value(1)}), 30, false);
    sprite->animation->play("normal");
    return sprite;
}

// A sprite without an animation counts as normal, so update doesn't call play on a missing
// controller.
bool isNormal(const OrbSprite& sprite) {
    return !sprite.animation || !sprite.animation->get_curAnim() || sprite.animation->get_name() == "normal";
}

// Rounded to the places; places beyond what a double can scale to leave the value as it is.
double rounded(double v, int32_t decimals) {
    const double r = OrbMath::roundDecimal(v, std::min(decimals, 400));
    return std::isfinite(r) ? r : v;
}

}  // namespace

VorpaUINumericStepper::VorpaUINumericStepper(double x, double y, double step, double defValue, double min, double max,
                                             int32_t decimals, int32_t width, bool isPercent)
    : VorpaUIInputText(x, y, Deferred{}) {
    construct(width, "", 8);
    set_fieldWidth(rt::toInt32(behindText->get_width() + 2));
    // The fields are assigned directly because the setters would adjust half-set bounds:
    // set_min(5) while max is still 0 would drag max along.
    this->decimals = decimals;
    this->isPercent = isPercent;
    this->min = min;
    this->max = max;
    this->step = step;
    _updateFilter();

    buttonPlus = button(fieldWidth, "vorpa-ui/stepper_plus");
    add(buttonPlus.get());
    buttonMinus = button(fieldWidth + buttonPlus->get_width(), "vorpa-ui/stepper_minus");
    add(buttonMinus.get());

    // The callback holds the link instead of the stepper. A counted reference to the stepper from
    // its own `unfocus` would be a cycle that keeps it alive forever.
    link_ = rt::make<Link>();
    link_->stepper = this;
    rt::Ref<Link> link = link_;
    unfocus = rt::Value(rt::makeFunction("unfocus", 0, [link](std::span<const rt::Value>) {
        if (VorpaUINumericStepper* stepper = link->stepper) {
            const rt::Ref<VorpaUINumericStepper> keep(stepper);
            stepper->_updateValue();
            stepper->_internalOnChange();
        }
        return rt::Value();
    }));
    // Comes last, as it needs the bounds, the rounding and the filter in place.
    set_value(defValue);
}

VorpaUINumericStepper::~VorpaUINumericStepper() {
    if (link_) link_->stepper = nullptr;
}

std::string VorpaUINumericStepper::shown(double v) const { return rt::formatFloat(isPercent ? v * 100 : v); }

void VorpaUINumericStepper::sizeParts(double width, double height) {
    VorpaUIInputText::sizeParts(width, height);
    // The 32 pixels are the two 16-pixel buttons.
    if (behindText) behindText->setGraphicSize(width - 32, height - 2);
}

// The pattern matches the characters to remove. Two decimals, a minimum of -1 and no percent mode
// give [^0-9.\-]*, while a minimum of 0 leaves the minus sign out of the kept set.
void VorpaUINumericStepper::_updateFilter() {
    std::string pattern = "[^0-9";
    if (decimals > 0) pattern += ".";
    if (isPercent) pattern += "%";
    if (min < 0) pattern += "\\-";
    pattern += "]*";
    if (!filter_ || pattern != filterPattern_) {
        filter_ = rt::make<rt::EReg>(pattern, "g");
        filterPattern_ = pattern;
    }
    set_customFilterPattern(filter_);
}

void VorpaUINumericStepper::_updateValue() {
    std::string t = text;
    std::erase(t, '%');
    const size_t minus = t.find('-');
    // A minus sign counts only at the start.
    if (minus != std::string::npos && minus != 0) std::erase(t, '-');
    // Surplus points go from the right, so the first one stays the decimal point: "1.2.3" becomes
    // "1.23".
    for (size_t point; std::count(t.begin(), t.end(), '.') > 1 && (point = t.rfind('.')) != std::string::npos;)
        t.erase(point, 1);
    double v = rt::parseFloatPrefix(t);
    // Typed percentages become fractions before the bounds apply: "50%" is stored as 0.5.
    if (isPercent) v /= 100;
    store(v);
}

void VorpaUINumericStepper::store(double v) {
    // NaN has to be replaced first, because its comparisons with the bounds are false and it would
    // slip past the clamp.
    if (std::isnan(v)) v = 0;
    if (v < min) v = min;
    else if (v > max) v = max;
    // The decimals apply to the stored number, not to the percentage: 0.254 at two places becomes
    // 0.25 and reads "25%".
    value = rounded(v, decimals);
    set_text(isPercent ? shown(value) + "%" : shown(value));
    // The new text may be shorter than the old one, so the caret and the selection anchor are
    // pulled back inside it.
    if (caretIndex > length()) set_caretIndex(length());
    if (selectIndex > length()) selectIndex = length();
}

// Values set from code are clamped and rounded as numbers before they become text: the text
// filter would otherwise drop a point or a minus sign the settings no longer allow and turn the
// number into another (0.25 into 25, -5 into 5).
double VorpaUINumericStepper::set_value(double v) {
    store(v);
    return value;
}

double VorpaUINumericStepper::set_min(double v) {
    // min is assigned before set_max is called, which ends the mutual calls: set_max then finds
    // its bound equal to min, not below it. With bounds 0 and 10, set_min(20) makes both 20 and
    // lifts the value to 20.
    min = v;
    if (v > max) set_max(v);
    _updateFilter();
    store(value);
    return min;
}

double VorpaUINumericStepper::set_max(double v) {
    max = v;
    if (v < min) set_min(v);
    _updateFilter();
    store(value);
    return max;
}

int32_t VorpaUINumericStepper::set_decimals(int32_t v) {
    // Fewer places round the stored value itself, so raising the count again doesn't bring lost
    // digits back.
    decimals = v;
    _updateFilter();
    store(value);
    return decimals;
}

bool VorpaUINumericStepper::set_isPercent(bool v) {
    const bool old = isPercent;
    isPercent = v;
    _updateFilter();
    // Switching percent mode on keeps the value and shows it as a percentage; switching it off
    // keeps the number on screen, so the value becomes 100 times larger.
    if (old != v) store(v ? value : value * 100);
    return isPercent;
}

void VorpaUINumericStepper::_internalOnChange() {
    // Holds the stepper through the callback, which may release it, so that the event can still
    // carry it.
    const rt::Ref<VorpaUINumericStepper> keep(this);
    if (!onValueChange.isNull()) rt::callValue(onValueChange);
    if (broadcastStepperEvent) VorpaUIEventHandler::event(CHANGE_EVENT, rt::Value(keep));
}

void VorpaUINumericStepper::update(double elapsed) {
    const rt::Ref<VorpaUINumericStepper> keep(this);
    VorpaUIInputText::update(elapsed);
    OrbMouse* mouse = OrbG::mouse.get();
    if (!mouse) return;
    if (mouse->get_justPressed() && !VorpaUIMouse::overOpenList()) {
        const rt::Ref<OrbCamera> camera = get_camera();
        if (buttonPlus && buttonPlus->exists && mouse->overlaps(buttonPlus.get(), camera)) {
            buttonPlus->animation->play("pressed");
            // The step starts from the stored value, not from the text on screen. set_value sends
            // no notice, hence the explicit call after it.
            set_value(value + step);
            _internalOnChange();
        } else if (buttonMinus && buttonMinus->exists && mouse->overlaps(buttonMinus.get(), camera)) {
            buttonMinus->animation->play("pressed");
            set_value(value - step);
            _internalOnChange();
        }
    } else if (mouse->get_released() || mouse->get_justReleased()) {
        // Both buttons are restored wherever the pointer is, so one pressed and then left doesn't
        // stay down.
        for (OrbSprite* b : {buttonPlus.get(), buttonMinus.get()})
            if (b && b->exists && !isNormal(*b)) b->animation->play("normal");
    }
}

RT_REFLECT(VorpaUINumericStepper, "backend.ui.VorpaUINumericStepper", VorpaUIInputText) {
    using T = VorpaUINumericStepper;
    // Omitted arguments fall back to a step of 1, bounds of -999 and 999 and a width of 60, as in
    // the C++ constructor.
    r.construct([](rt::Args a) {
        return rt::make<T>(a.num(0), a.num(1), a.num(2, 1), a.num(3), a.num(4, -999), a.num(5, 999), a.integer(6),
                           a.integer(7, 60), a.flag(8));
    });
    r.field("step", &T::step);
    // Writes from scripts go through the setters, so they are clamped and shown too; `step` is a
    // plain field, read at the next press.
    r.property("min", &T::min, nullptr, &T::set_min);
    r.property("max", &T::max, nullptr, &T::set_max);
    r.property("decimals", &T::decimals, nullptr, &T::set_decimals);
    r.property("isPercent", &T::isPercent, nullptr, &T::set_isPercent);
    r.field("buttonPlus", &T::buttonPlus);
    r.field("buttonMinus", &T::buttonMinus);
    r.functionField("onValueChange", &T::onValueChange);
    r.property("value", &T::value, nullptr, &T::set_value);
    r.field("broadcastStepperEvent", &T::broadcastStepperEvent);
    r.staticField("CHANGE_EVENT", &T::CHANGE_EVENT);
    r.method("_updateValue", &T::_updateValue);
    r.method("_updateFilter", &T::_updateFilter);
    r.method("_internalOnChange", &T::_internalOnChange);
    r.method("update", &T::update);
}
