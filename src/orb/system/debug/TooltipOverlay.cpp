/*
 * Draws the tooltip with two small bitmaps and a text field, and stretches the bitmaps by scale to
 * the size that `updateSize` works out. Two listeners on the owner feed `handleMouseEvents`, which
 * places the overlay beside the pointer and calls `setVisible`; showing raises the overlay in its
 * container and then clamps it to the stage. Showing therefore needs a parent and a root with a
 * stage, while hiding needs neither. `destroy` unhooks the listeners and drops the parts.
 */
#include "orb/system/debug/TooltipOverlay.h"

#include <cmath>

#include "orb/system/debug/DebuggerUtil.h"
#include "orb/util/OrbDestroyUtil.h"
#include "platform/app/Lib.h"
#include "platform/display/Stage.h"
#include "platform/events/MouseEvent.h"
#include "runtime/Error.h"

namespace {
// Cuts the fraction toward zero before the conversion: 41.6 becomes 41 and -41.6 becomes -41.
int32_t wholePart(double value) { return rt::Value(std::trunc(value)).toInt(); }
}  // namespace

TooltipOverlay::TooltipOverlay(const rt::Ref<platform::Sprite>& owner, const std::string& text, double width,
                               double height) {
    this->owner = owner;
    maxSize = rt::make<platform::PointObject>(width, height);
    // One pixel wide and two high: only `scaleX` is changed later, so it stays a two-pixel strip,
    // which `updateSize` puts right below the background.
    _shadow = rt::make<platform::Bitmap>(rt::make<platform::BitmapData>(1, 2, true, 0xFF000000));
    _background = rt::make<platform::Bitmap>(rt::make<platform::BitmapData>(1, 1, true, BG_COLOR));
    textField = DebuggerUtil::createTextField(2, 1);
    rt::deref(textField).setAlpha(TEXT_ALPHA);
    rt::deref(textField).setText(text);
    rt::deref(textField).setWordWrap(true);
    addChild(_shadow);
    addChild(_background);
    addChild(textField);
    // Comes after the text is set, because a size of 0 is measured from the text field.
    updateSize();
    visible = false;  // hidden; not yet in a container, so nothing to bring to the top
    if (owner) {
        listener_ = platform::EventListener::make([link = link_](platform::Event& e) {
            if (const rt::Ref<TooltipOverlay> self = link->hold()) self->handleMouseEvents(rt::Value(&e));
        });
        // One listener serves both events, and `handleMouseEvents` tells them apart by type.
        // `destroy` has to pass this same object to detach it.
        rt::deref(owner).addEventListener(platform::MouseEvent::MOUSE_OVER, listener_);
        rt::deref(owner).addEventListener(platform::MouseEvent::MOUSE_OUT, listener_);
    }
}

// New text can change the fitted size, so the overlay is measured again before the clamp. The
// clamp needs a stage even while the overlay is hidden.
void TooltipOverlay::setText(const std::string& text) {
    rt::deref(textField).setText(text);
    updateSize();
    ensureOnScreen();
}

// The sign is dropped, so -120 asks for 120. Zero, or anything that truncates to it such as 0.5,
// goes back to fitting the text. The position is not clamped again here.
void TooltipOverlay::resize(double width, double height) {
    rt::deref(maxSize).x = wholePart(std::fabs(width));
    rt::deref(maxSize).y = wholePart(std::fabs(height));
    updateSize();
}

void TooltipOverlay::reposition(double x, double y) {
    this->x = x;
    this->y = y;
    ensureOnScreen();
}

// Hiding returns early and so works without a container; showing throws when there is no parent.
void TooltipOverlay::setVisible(bool value) {
    visible = value;
    if (!visible) return;
    putOnTop();
    ensureOnScreen();
}

void TooltipOverlay::toggleVisible() { setVisible(!visible); }

void TooltipOverlay::putOnTop() {
    if (!parent()) rt::throwNullReference();
    // Adding a child that the parent already holds moves it above its siblings.
    parent()->addChild(rt::Ref<platform::DisplayObject>(this));
}

void TooltipOverlay::updateSize() {
    // The 8 is added in both modes: a wanted width of 100 gives 108, and a fitted text 41.6 wide
    // gives 41 + 8 = 49.
    _width = wholePart(rt::deref(maxSize).x <= 0 ? rt::deref(textField).textWidth() : std::fabs(rt::deref(maxSize).x)) + 8;
    _height = wholePart(rt::deref(maxSize).y <= 0 ? rt::deref(textField).textHeight() : std::fabs(rt::deref(maxSize).y)) + 8;
    rt::deref(_background).scaleX = _width;
    rt::deref(_background).scaleY = _height;
    rt::deref(_shadow).scaleX = _width;
    rt::deref(_shadow).y = _height;
    rt::deref(textField).setWidth(_width);
}

// The left and top edges are corrected first, then the right and bottom ones, which win for an
// overlay larger than the stage. On an 800-wide stage, x = 790 with a width of 108 gives an offset
// of 800 - 898 = -98, so x becomes 692.
void TooltipOverlay::ensureOnScreen() {
    platform::Sprite* root = platform::Lib::current();
    platform::Stage* stage = root ? rt::deref(root).stage() : nullptr;
    if (!stage) rt::throwNullReference();
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    const double w = width(), h = height();
    const double offsetX = x + w >= rt::deref(stage).stageWidth() ? rt::deref(stage).stageWidth() - (x + w) : 0;
    const double offsetY = y + h >= rt::deref(stage).stageHeight() ? rt::deref(stage).stageHeight() - (y + h) : 0;
    x += offsetX;
    y += offsetY;
}

void TooltipOverlay::handleMouseEvents(const rt::Value& event) {
    const auto* e = event.as<platform::MouseEvent>();
    if (!e) return;
    if (rt::deref(e).type() == platform::MouseEvent::MOUSE_OVER && !visible) {
        // An overlay whose container was never set has nowhere to show.
        if (!parent()) return;
        // Stage coordinates go straight into `x` and `y`, which presumes a container at the
        // stage's origin. `setVisible` follows, so its clamp sees the new position.
        x = rt::deref(e).stageX + MARGIN_X;
        y = rt::deref(e).stageY + MARGIN_Y;
        setVisible(true);
    } else if (rt::deref(e).type() == platform::MouseEvent::MOUSE_OUT) {
        setVisible(false);
    }
}

TooltipOverlay::~TooltipOverlay() { link_->target = nullptr; }

// The parts are detached while their references are still held, and the listeners while `owner`
// is. Methods that use the text or the size must not be called afterwards.
void TooltipOverlay::destroy() {
    OrbDestroyUtil::removeChild(this, _shadow.get());
    OrbDestroyUtil::removeChild(this, _background.get());
    OrbDestroyUtil::removeChild(this, textField.get());
    _shadow = _background = nullptr;
    textField = nullptr;
    maxSize = nullptr;
    if (owner) {
        rt::deref(owner).removeEventListener(platform::MouseEvent::MOUSE_OVER, listener_);
        rt::deref(owner).removeEventListener(platform::MouseEvent::MOUSE_OUT, listener_);
    }
    owner = nullptr;
}

// Binds the members to the names scripts use. Constructor arguments are read by position: owner,
// text, width, height.
RT_REFLECT(TooltipOverlay, "orb.system.debug.TooltipOverlay", platform::Sprite) {
    r.construct([](rt::Args a) {
        return rt::make<TooltipOverlay>(rt::Ref<platform::Sprite>(a.object<platform::Sprite>(0)), a.str(1), a.num(2), a.num(3));
    });
    r.opaqueStatic("BG_COLOR");
    r.opaqueStatic("TEXT_ALPHA");
    r.opaqueStatic("MARGIN_X");
    r.opaqueStatic("MARGIN_Y");
    r.field("_width", &TooltipOverlay::_width);
    r.field("_height", &TooltipOverlay::_height);
    r.field("_background", &TooltipOverlay::_background);
    r.field("_shadow", &TooltipOverlay::_shadow);
    r.field("textField", &TooltipOverlay::textField);
    r.field("owner", &TooltipOverlay::owner);
    r.field("maxSize", &TooltipOverlay::maxSize);
    r.method("setText", &TooltipOverlay::setText);
    r.method("resize", &TooltipOverlay::resize);
    r.method("reposition", &TooltipOverlay::reposition);
    r.method("setVisible", &TooltipOverlay::setVisible);
    r.method("toggleVisible", &TooltipOverlay::toggleVisible);
    r.method("putOnTop", &TooltipOverlay::putOnTop);
    r.method("update", &TooltipOverlay::update);
    r.method("updateSize", &TooltipOverlay::updateSize);
    r.method("ensureOnScreen", &TooltipOverlay::ensureOnScreen);
    r.method("handleMouseEvents", &TooltipOverlay::handleMouseEvents);
    r.method("destroy", &TooltipOverlay::destroy);
}
