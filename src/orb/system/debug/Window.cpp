/*
 * Assembles a window from scaled bitmaps, a title field and the optional icon, handle and close
 * button, and moves or resizes it with the pointer. A frame listener calls `init` until the window
 * has a stage, and only then are the pointer listeners attached. Pointer moves record whether the
 * header or the handle is under the pointer, a press turns that into dragging or resizing, and
 * further moves go through `reposition` or `resize`, which apply the limits. Windows that are not
 * closable also read their visibility from `OrbG::save` when made, and `setVisible` writes it
 * back.
 */
#include "orb/system/debug/Window.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "orb/OrbG.h"
#include "orb/system/debug/DebuggerUtil.h"
#include "orb/system/debug/GraphicCloseButton.h"
#include "orb/system/debug/GraphicWindowHandle.h"
#include "orb/util/OrbDestroyUtil.h"
#include "platform/app/Lib.h"
#include "platform/display/Stage.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Numbers.h"

int32_t Window::windowAmount = 0;

namespace {

// Used as the maximum size when there are no bounds, so `updateSize` needs no separate case for
// them.
constexpr double kNoLimit = std::numeric_limits<double>::max();

// The lower limit first, then the upper one, which wins when they cross.
double clamp(double value, double lower, double upper) { return std::min(std::max(value, lower), upper); }

int32_t wholePart(double value) { return rt::Value(std::trunc(value)).toInt(); }

// The `true` asks for an alpha channel, which the translucent header and body colours depend on.
rt::Ref<platform::Bitmap> filledBitmap(int width, int height, uint32_t color) {
    return rt::make<platform::Bitmap>(rt::make<platform::BitmapData>(width, height, true, color));
}

// Null when there is no current root or the root is not on a stage, so callers must check.
platform::Stage* rootStage() {
    platform::Sprite* root = platform::Lib::current();
    return root ? rt::deref(root).stage() : nullptr;
}

}  // namespace

Window::Window(const std::string& title, const rt::Ref<platform::BitmapData>& icon, double width, double height,
               bool resizable, const rt::Ref<platform::RectangleObject>& bounds, bool closable, bool alwaysOnTop) {
    // The minimum size and the bounds are set before anything is laid out, because `updateSize`
    // clamps against both limits.
    minSize = rt::make<platform::PointObject>(50, 30);
    _width = wholePart(std::fabs(width));
    _height = wholePart(std::fabs(height));
    updateBounds(bounds);
    _drag = rt::make<platform::PointObject>();
    _resizable = resizable;
    _closable = closable;
    _alwaysOnTop = alwaysOnTop;

    _shadow = filledBitmap(1, 2, 0xFF000000);
    _background = filledBitmap(1, 1, BG_COLOR);
    _header = filledBitmap(1, HEADER_HEIGHT, HEADER_COLOR);
    // The body starts where the header ends, which is why `updateSize` takes the header's height
    // off the body's scale.
    rt::deref(_background).y = rt::deref(_header).height();
    _title = DebuggerUtil::createTextField(2, -1);
    rt::deref(_title).setAlpha(HEADER_ALPHA);
    rt::deref(_title).setText(title);
    addChild(_shadow);
    addChild(_background);
    addChild(_header);
    addChild(_title);

    if (icon) {
        _icon = rt::make<platform::Bitmap>(DebuggerUtil::fixSize(icon));
        rt::deref(_icon).x = 5;
        rt::deref(_icon).y = 2;
        rt::deref(_icon).setAlpha(HEADER_ALPHA);
        // Moves the title clear of the icon: an icon 12 pixels wide puts it at 5 + 12 + 2 = 19.
        rt::deref(_title).x = rt::deref(_icon).x + rt::deref(_icon).width() + 2;
        addChild(_icon);
    }
    if (_resizable) {
        _handle = rt::make<platform::Bitmap>(DebuggerUtil::fixSize(rt::make<GraphicWindowHandle>()));
        addChild(_handle);
    }
    if (_closable) {
        auto closeHandler = rt::makeFunction("close", 0, [link = windowLink_](std::span<const rt::Value>) {
            if (const rt::Ref<Window> self = link->hold()) self->close();
            return rt::Value();
        });
        _closeButton = rt::make<OrbSystemButton>(rt::make<GraphicCloseButton>(), rt::Value(closeHandler));
        rt::deref(_closeButton).setAlpha(HEADER_ALPHA);
        addChild(_closeButton);
    } else {
        // The id is the count before the increment, so the first such window gets 0. It must be
        // set before `loadSaveData`, which uses it as an index. Since ids follow creation order,
        // changing that order gives windows each other's saved visibility.
        _id = windowAmount;
        windowAmount = rt::saturatingAdd(windowAmount, 1);
        loadSaveData();
    }
    // A window made as 0 by 0 is not laid out until a later `resize`. If just one side is given,
    // the other rises to its minimum: 200 by 0 becomes 200 by 30.
    if (_width != 0 || _height != 0) updateSize();
    bound();

    enterFrame_ = platform::EventListener::make([this](platform::Event&) { init(); });
    // Made here but attached in `init`, so presses count only once the stage listeners that track
    // the pointer exist.
    mouseDown_ = platform::EventListener::make([this](platform::Event&) { onMouseDown(); });
    addEventListener(platform::Event::ENTER_FRAME, enterFrame_);
}

Window::~Window() { windowLink_->target = nullptr; }

// Takes the window apart; sizing and placing it must not be tried afterwards, since the limits and
// the parts are gone.
void Window::destroy() {
    minSize = maxSize = nullptr;
    _bounds = nullptr;
    // Optional parts may be null, and a part may have been moved to another parent; the check on
    // each skips both.
    for (rt::Ref<platform::DisplayObject> part : {rt::Ref<platform::DisplayObject>(_shadow), rt::Ref<platform::DisplayObject>(_background),
                                                  rt::Ref<platform::DisplayObject>(_header), rt::Ref<platform::DisplayObject>(_title),
                                                  rt::Ref<platform::DisplayObject>(_handle)})
        if (part && rt::deref(part).parent() == this) removeChild(part.get());
    _shadow = _background = _header = _handle = nullptr;
    _title = nullptr;
    _drag = nullptr;
    _closeButton = OrbDestroyUtil::destroy(_closeButton);
    platform::Stage* stage = rootStage();
    // `mouseMove_` is set only by `init`, so a window that never reached the stage skips this.
    // `init` makes both stage listeners together, so one test covers the pair.
    if (stage && mouseMove_) {
        rt::deref(stage).removeEventListener("mouseMove", mouseMove_);
        rt::deref(stage).removeEventListener("mouseUp", mouseUp_);
    }
    removeEventListener("mouseDown", mouseDown_);
}

void Window::toggleVisible() { setVisible(!visible); }

// Negative sizes count as positive, and the limits apply at once: 20 by 10 becomes 50 by 30 with
// the default minimum. The position is not checked against the bounds.
void Window::resize(double width, double height) {
    _width = wholePart(std::fabs(width));
    _height = wholePart(std::fabs(height));
    updateSize();
}

void Window::reposition(double x, double y) {
    this->x = x;
    this->y = y;
    bound();
}

// The rectangle itself is kept for `bound`, but its width and height are copied into `maxSize`.
// Changing the rectangle later therefore moves the position limits and not the size limit. Nothing
// is clamped here: call `updateSize` and `bound` to apply new bounds.
void Window::updateBounds(const rt::Ref<platform::RectangleObject>& bounds) {
    _bounds = bounds;
    maxSize = bounds ? rt::make<platform::PointObject>(rt::deref(bounds).width, rt::deref(bounds).height)
                     : rt::make<platform::PointObject>(kNoLimit, kNoLimit);
}

void Window::updateSize() {
    // The maximum wins over the minimum: bounds 40 wide give a width of 40 even though the minimum
    // is 50. Clamping comes first because each part below is laid out from the result.
    _width = wholePart(clamp(_width, rt::deref(minSize).x, rt::deref(maxSize).x));
    _height = wholePart(clamp(_height, rt::deref(minSize).y, rt::deref(maxSize).y));
    rt::deref(_header).scaleX = _width;
    rt::deref(_background).scaleX = _width;
    // A window 100 high with the 15-pixel header gets a body scaled to 85, and the shadow goes at
    // y = 100.
    rt::deref(_background).scaleY = _height - rt::deref(_header).height();
    rt::deref(_shadow).scaleX = _width;
    rt::deref(_shadow).y = _height;
    rt::deref(_title).setWidth(_width - 4);
    if (_resizable) {
        rt::deref(_handle).x = _width - rt::deref(_handle).width();
        rt::deref(_handle).y = _height - rt::deref(_handle).height();
    }
    if (_closeButton) {
        rt::deref(_closeButton).x = _width - rt::deref(_closeButton).width() - 3;
        rt::deref(_closeButton).y = 3;
    }
}

// Does nothing without bounds. With bounds from 0 to 800 and a width of 200, x = 700 is pulled
// back to 600. The right and bottom limits win if the window does not fit.
void Window::bound() {
    if (!_bounds) return;
    x = clamp(x, rt::deref(_bounds).x, rt::deref(_bounds).right() - _width);
    y = clamp(y, rt::deref(_bounds).y, rt::deref(_bounds).bottom() - _height);
}

void Window::setVisible(bool value) {
    visible = value;
    // A closable window has no id of its own, so its visibility must not be written to the list.
    if (!_closable && OrbG::save && OrbG::save->get_isBound()) saveWindowVisibility();
    if (toggleButton) rt::deref(toggleButton).set_toggled(!value);
    // Comes last because `putOnTop` throws without a parent; by then the save and the toggle
    // button already match the new state.
    if (visible && _alwaysOnTop) putOnTop();
}

void Window::putOnTop() {
    if (!parent()) rt::throwNullReference();
    parent()->addChild(rt::Ref<platform::DisplayObject>(this));
}

void Window::close() { destroy(); }

// Runs on each frame until the window has a stage, then removes its own frame listener so that the
// setup happens once.
void Window::init(const rt::Value&) {
    platform::Stage* stage = this->stage();
    if (!stage) return;
    removeEventListener(platform::Event::ENTER_FRAME, enterFrame_);
    mouseMove_ = platform::EventListener::make([link = windowLink_](platform::Event&) {
        if (const rt::Ref<Window> self = link->hold()) self->onMouseMove();
    });
    mouseUp_ = platform::EventListener::make([link = windowLink_](platform::Event&) {
        if (const rt::Ref<Window> self = link->hold()) self->onMouseUp();
    });
    // Moves and releases are heard on the stage, so a drag goes on, and ends, even when the
    // pointer has left the window.
    rt::deref(stage).addEventListener("mouseMove", mouseMove_);
    rt::deref(stage).addEventListener("mouseUp", mouseUp_);
    addEventListener("mouseDown", mouseDown_);
}

void Window::onMouseMove(const rt::Value&) {
    // Negative coordinates become 0 so that resizing past the left edge shrinks the window to its
    // minimum. `resize` takes absolute values, so -100 + 5 would otherwise widen it to 95.
    const double mx = std::max(0.0, mouseX()), my = std::max(0.0, mouseY());
    // A window without a parent counts as one whose parent is hidden.
    if (!parent() || !parent()->visible) {
        _overHandle = _overHeader = false;
        return;
    }
    // A drag or resize in progress is handled before any hit test, so a fast pointer that leaves
    // the header or handle does not interrupt it.
    if (_dragging) {
        _overHeader = true;
        // Measured in the parent's space, since the window's own coordinates shift as it moves.
        // Grabbed 20 pixels from its left edge with the parent's pointer at 300, the window goes
        // to 280.
        reposition(parent()->mouseX() - rt::deref(_drag).x, parent()->mouseY() - rt::deref(_drag).y);
    } else if (_resizing) {
        _overHandle = true;
        resize(mx + rt::deref(_drag).x, my + rt::deref(_drag).y);
    } else if (mx <= _width && my <= _height) {
        _overHeader = mx <= rt::deref(_header).width() && my <= rt::deref(_header).height();
        if (_resizable) _overHandle = mx >= _width - rt::deref(_handle).width() && my >= _height - rt::deref(_handle).height();
    } else {
        _overHandle = _overHeader = false;
    }
}

// Acts on the flags left by the last pointer move, not on the press position. The header takes
// precedence when both flags are set.
void Window::onMouseDown(const rt::Value&) {
    if (_overHeader) {
        if (_alwaysOnTop) putOnTop();
        _dragging = true;
        rt::deref(_drag).setTo(mouseX(), mouseY());
    } else if (_overHandle) {
        if (_alwaysOnTop) putOnTop();
        _resizing = true;
        // Here `_drag` holds the distance from the pointer to the bottom-right corner, while for a
        // drag it holds the grab point. Pressing at 195 in a window 200 wide stores 5, so moving
        // to 250 asks for 255.
        rt::deref(_drag).setTo(_width - mouseX(), _height - mouseY());
    }
}

void Window::onMouseUp(const rt::Value&) { _dragging = _resizing = false; }

// Replaces the whole list in the save's data without flushing it; that is left to the caller.
void Window::initWindowsSave() {
    auto settings = rt::make<rt::Array>();
    for (int i = 0; i < 10; ++i) rt::deref(settings).push(rt::Value(true));
    rt::setField(OrbG::save->get_data(), "windowSettings", rt::Value(settings));
}

// Without a bound save the visibility stays as it was.
void Window::loadSaveData() {
    if (!OrbG::save || !OrbG::save->get_isBound()) return;
    if (rt::getField(OrbG::save->get_data(), "windowSettings").isNull()) {
        initWindowsSave();
        OrbG::save->flush();
    }
    const rt::Value settings = rt::getField(OrbG::save->get_data(), "windowSettings");
    const rt::Array* list = settings.as<rt::Array>();
    // An id at or past the end of the list, or a setting that is not a list, starts the window
    // hidden.
    visible = list && _id < rt::deref(list).length() && rt::deref(list).get(_id).toBool();
}

// Uses the save without testing it, so the caller must first make sure that it exists and is
// bound, as `setVisible` does.
void Window::saveWindowVisibility() {
    // Ids come from a counter scripts may set: only those a list of settings can hold are kept.
    if (_id < 0 || _id >= kMaxSavedWindows) return;
    if (rt::getField(OrbG::save->get_data(), "windowSettings").isNull()) initWindowsSave();
    // The list is padded with nulls until the id has a slot: id 12 in a list of 10 pushes three,
    // and slot 12 is then overwritten.
    rt::Array* list = rt::getField(OrbG::save->get_data(), "windowSettings").as<rt::Array>();
    if (!list) rt::throwNullReference();
    while (rt::deref(list).length() <= _id) rt::deref(list).push(rt::Value());
    rt::deref(list).items[size_t(_id)] = rt::Value(visible);
    OrbG::save->flush();
}

// Binds the members to their script names. Creation goes through `fromArgs`, so omitted arguments
// get their defaults there.
RT_REFLECT(Window, "orb.system.debug.Window", platform::Sprite) {
    r.construct(&Window::fromArgs<Window>);
    r.opaqueStatic("BG_COLOR");
    r.opaqueStatic("HEADER_COLOR");
    r.opaqueStatic("HEADER_ALPHA");
    r.opaqueStatic("HEADER_HEIGHT");
    // Scripts can write this counter, so an `_id` may be negative or huge; `saveWindowVisibility`
    // checks the range for that reason.
    r.staticField("windowAmount", &Window::windowAmount);
    r.field("minSize", &Window::minSize);
    r.field("maxSize", &Window::maxSize);
    r.field("toggleButton", &Window::toggleButton);
    r.field("_width", &Window::_width);
    r.field("_height", &Window::_height);
    r.field("_bounds", &Window::_bounds);
    r.field("_background", &Window::_background);
    r.field("_header", &Window::_header);
    r.field("_shadow", &Window::_shadow);
    r.field("_title", &Window::_title);
    r.field("_handle", &Window::_handle);
    r.field("_icon", &Window::_icon);
    r.field("_closeButton", &Window::_closeButton);
    r.field("_overHeader", &Window::_overHeader);
    r.field("_overHandle", &Window::_overHandle);
    r.field("_drag", &Window::_drag);
    r.field("_dragging", &Window::_dragging);
    r.field("_resizing", &Window::_resizing);
    r.field("_resizable", &Window::_resizable);
    r.field("_closable", &Window::_closable);
    r.field("_alwaysOnTop", &Window::_alwaysOnTop);
    r.field("_id", &Window::_id);
    r.method("destroy", &Window::destroy);
    r.method("toggleVisible", &Window::toggleVisible);
    r.method("update", &Window::update);
    r.method("resize", &Window::resize);
    r.method("reposition", &Window::reposition);
    r.method("updateBounds", &Window::updateBounds);
    r.method("updateSize", &Window::updateSize);
    r.method("bound", &Window::bound);
    r.method("setVisible", &Window::setVisible);
    r.method("putOnTop", &Window::putOnTop);
    r.method("close", &Window::close);
    r.method("init", &Window::init);
    r.method("onMouseMove", &Window::onMouseMove);
    r.method("onMouseDown", &Window::onMouseDown);
    r.method("onMouseUp", &Window::onMouseUp);
    r.staticMethod("initWindowsSave", &Window::initWindowsSave);
    r.method("loadSaveData", &Window::loadSaveData);
    r.method("saveWindowVisibility", &Window::saveWindowVisibility);
}
