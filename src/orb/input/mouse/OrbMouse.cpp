/*
 * Tracks the mouse's buttons, wheel and position, and draws the game's cursor or hands over to the
 * platform's. Stage events reach the buttons and the wheel through listeners, while the position
 * is fetched from the game in each update. The cursor graphic sits in cursorContainer, which
 * follows the pointer; `visible` and `useSystemCursor` decide which cursor shows, and their
 * setters apply the change. For replays, record returns a state only when it differs from the last
 * one, and playback writes such a state back.
 */
#include "orb/input/mouse/OrbMouse.h"

#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/input/mouse/GraphicCursor.h"
#include "orb/system/debug/log/LogStyle.h"
#include "orb/system/frontEnds/LogFrontEnd.h"
#include "orb/system/frontEnds/SignalFrontEnd.h"
#include "orb/system/replay/MouseRecord.h"
#include "orb/util/OrbDestroyUtil.h"
#include "platform/assets/Assets.h"
#include "platform/ui/Mouse.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"

namespace {
// The order is tied to listeners_: down and up for the left, middle and right button in slots 0 to
// 5, then leave in 6 and wheel in 7.
constexpr const char* kEvents[8] = {
    platform::MouseEvent::MOUSE_DOWN,       platform::MouseEvent::MOUSE_UP,
    platform::MouseEvent::MIDDLE_MOUSE_DOWN, platform::MouseEvent::MIDDLE_MOUSE_UP,
    platform::MouseEvent::RIGHT_MOUSE_DOWN, platform::MouseEvent::RIGHT_MOUSE_UP,
    platform::Event::MOUSE_LEAVE,           platform::MouseEvent::MOUSE_WHEEL,
};
}  // namespace

OrbMouse::OrbMouse(rt::Ref<platform::Sprite> container)
    : cursorContainer(std::move(container)),
      _leftButton(rt::make<OrbMouseButton>(OrbMouseButton::LEFT)),
      _middleButton(rt::make<OrbMouseButton>(OrbMouseButton::MIDDLE)),
      _rightButton(rt::make<OrbMouseButton>(OrbMouseButton::RIGHT)),
      _stage(OrbG::get_stage()) {
    // The listeners hold the mouse and its buttons without references: the destructor removes
    // whatever `destroy` left.
    OrbMouseButton* buttons[3] = {_leftButton.get(), _middleButton.get(), _rightButton.get()};
    // Button i takes slots 2i and 2i + 1: the middle button, i = 1, gets 2 and 3, where kEvents
    // has its down and up events.
    for (int i = 0; i < 3; ++i) {
        OrbMouseButton* button = buttons[i];
        listeners_[2 * i] = platform::EventListener::make([button](platform::Event& e) { button->onDown(&e); });
        listeners_[2 * i + 1] = platform::EventListener::make([button](platform::Event& e) { button->onUp(&e); });
    }
    listeners_[6] = platform::EventListener::make([this](platform::Event& e) { onMouseLeave(&e); });
    // The cast gives null for an event that is not a MouseEvent; an enabled mouse then raises the
    // null-reference error in onMouseWheel.
    listeners_[7] = platform::EventListener::make(
        [this](platform::Event& e) { onMouseWheel(dynamic_cast<platform::MouseEvent*>(&e)); });
    listen(true);
    onGameStart_ = rt::makeFunction("onGameStart", 0, [this](std::span<const rt::Value>) {
        onGameStart();
        return rt::Value();
    });
    // The assignment inside the condition is intended: the signal is kept so that the function is
    // later removed from the one it was added to, even if OrbG::signals has changed since.
    if (OrbG::signals && (gameStarted_ = OrbG::signals->postGameStart)) gameStarted_->add(rt::Value(onGameStart_));
    platform::Mouse::hide();
}

// The body runs before the members are destroyed, so the listeners leave the stage before the
// buttons they point to can go.
OrbMouse::~OrbMouse() {
    listen(false);
    if (gameStarted_) gameStarted_->remove(rt::Value(onGameStart_));
}

// Adds or removes the same event and listener pairs, so both directions stay matched. Without a
// stage it does nothing.
void OrbMouse::listen(bool add) {
    if (!_stage) return;
    for (int i = 0; i < 8; ++i)
        add ? _stage->addEventListener(kEvents[i], listeners_[i]) : _stage->removeEventListener(kEvents[i], listeners_[i]);
}

void OrbMouse::update() {
    // The old position must be copied before the new one is taken in below, or it would be lost.
    _prevX = x;
    _prevY = y;
    _prevScreenX = screenX;
    _prevScreenY = screenY;
    const OrbGame& game = rt::deref(OrbG::game);
    const double mouseX = game.mouseX(), mouseY = game.mouseY();
    setGlobalScreenPositionUnsafe(mouseX, mouseY);
    if (visible && cursorContainer) {
        cursorContainer->x = mouseX;
        cursorContainer->y = mouseY;
    }
    _leftButton->update();
    _middleButton->update();
    _rightButton->update();
    // A wheel delta lasts for one update. After an event with delta 3, the next update keeps 3 and
    // clears the flag; the one after it, with no new event, sets the wheel to 0.
    if (!_wheelUsed) wheel = 0;
    _wheelUsed = false;
}

// Only the buttons are reset; the position and the wheel keep their values.
void OrbMouse::reset() {
    _leftButton->reset();
    _middleButton->reset();
    _rightButton->reset();
}

void OrbMouse::onFocus() {
    reset();
    // Comes before set_visible, which has the last word: with the system cursor in use but the
    // mouse invisible, the reverse order would leave the platform's cursor on screen.
    set_useSystemCursor(useSystemCursor);
    set_visible(_visibleWhenFocusLost);
}

void OrbMouse::onFocusLost() {
    // Saved first, because set_visible(false) overwrites `visible`; onFocus restores it from here.
    _visibleWhenFocusLost = visible;
    if (_visibleWhenFocusLost) set_visible(false);
    // Has to come last, since hiding the game's cursor also hides the platform's.
    platform::Mouse::show();
}

// A disabled mouse ignores the wheel. Of several events between two updates the last delta counts;
// they are not added up.
void OrbMouse::onMouseWheel(platform::MouseEvent* event) {
    if (!enabled) return;
    _wheelUsed = true;
    wheel = rt::deref(event).delta;
}

// Counts the right and middle buttons as released when the pointer leaves. The left button is not
// touched and waits for its own MOUSE_UP event.
void OrbMouse::onMouseLeave(platform::Event*) {
    _rightButton->onUp();
    _middleButton->onUp();
}

// Accepts a class, bitmap data or an asset ID; anything else, null included, gives the default
// GraphicCursor. The old graphic is taken out first, so the container does not hold two cursors.
void OrbMouse::load(const rt::Value& graphic, double scale, int32_t xOffset, int32_t yOffset) {
    if (cursor) OrbDestroyUtil::removeChild(cursorContainer.get(), cursor.get());
    if (const rt::ClassInfo* type = graphic.asClass()) {
        cursor = rt::Ref<platform::Bitmap>(type->construct({}).as<platform::Bitmap>());
        // Reached when the class constructs something other than a Bitmap. The old cursor is
        // already gone from the container by then.
        if (!cursor) rt::throwNullReference();
    } else if (auto* bitmap = graphic.as<platform::BitmapData>()) {
        cursor = rt::make<platform::Bitmap>(rt::Ref<platform::BitmapData>(bitmap));
    } else if (graphic.isString()) {
        const std::string id = graphic.toString();
        if (platform::Assets::exists(id)) {
            cursor = rt::make<platform::Bitmap>(platform::Assets::getBitmapData(id, false));
        } else {
            OrbG::log->advanced(rt::Value("Could not find a BitmapData asset with ID '" + id + "'."), LogStyle::ERROR);
            // An unknown ID is logged and replaced by an empty bitmap, so the lines below still
            // have an object to place.
            cursor = rt::make<platform::Bitmap>();
        }
    } else {
        cursor = rt::make<platform::Bitmap>(rt::make<GraphicCursor>());
    }
    // The offset is relative to the pointer, as the container sits there, and is not multiplied by
    // the scale. A 16-pixel-wide crosshair is centred by -8 at scale 1 and by -16 at scale 2.
    cursor->x = xOffset;
    cursor->y = yOffset;
    cursor->scaleX = cursor->scaleY = scale;
    rt::deref(cursorContainer).addChild(cursor);
}

// While the container is visible, the default cursor takes the place of the current one. Otherwise
// the cursor is dropped, and showCursor loads the default when it next needs one.
void OrbMouse::unload() {
    if (!cursor) return;
    if (rt::deref(cursorContainer).visible) {
        load();
    } else {
        OrbDestroyUtil::removeChild(cursorContainer.get(), cursor.get());
        cursor = nullptr;
    }
}

// Does its work even when the value is unchanged; onGameStart relies on this to apply the current
// state again.
bool OrbMouse::set_visible(bool value) {
    value ? showCursor() : hideCursor();
    return visible = value;
}

bool OrbMouse::set_useSystemCursor(bool value) {
    value ? showSystemCursor() : hideSystemCursor();
    return useSystemCursor = value;
}

// With the system cursor in use, the container is left alone and no graphic is loaded.
void OrbMouse::showCursor() {
    if (useSystemCursor) {
        platform::Mouse::show();
        return;
    }
    if (!cursor) load();
    rt::deref(cursorContainer).visible = true;
    platform::Mouse::hide();
}

// Hides both cursors, whichever is in use.
void OrbMouse::hideCursor() {
    rt::deref(cursorContainer).visible = false;
    platform::Mouse::hide();
}

// Changes only what is on screen; the `visible` and `useSystemCursor` flags are left to their
// setters.
void OrbMouse::showSystemCursor() {
    rt::deref(cursorContainer).visible = false;
    platform::Mouse::show();
}

void OrbMouse::hideSystemCursor() {
    platform::Mouse::hide();
    // The check keeps a switch away from the system cursor from revealing a cursor that was set
    // invisible.
    if (visible) rt::deref(cursorContainer).visible = true;
}

void OrbMouse::onGameStart() { set_visible(visible); }

// Returns null while position, left button and wheel equal the last record. With a still mouse, a
// wheel going 0, 1, 0 yields two records, the second to bring it back to 0. The middle and right
// buttons are not recorded.
rt::Ref<MouseRecord> OrbMouse::record() {
    const int32_t button = _leftButton->current;
    if (_lastX == _globalScreenX && _lastY == _globalScreenY && _lastLeftButtonState == button && _lastWheel == wheel)
        return nullptr;
    _lastX = _globalScreenX;
    _lastY = _globalScreenY;
    _lastLeftButtonState = button;
    _lastWheel = wheel;
    return rt::make<MouseRecord>(_lastX, _lastY, button, wheel);
}

void OrbMouse::playback(const rt::Ref<MouseRecord>& record) {
    const MouseRecord& r = rt::deref(record);
    // Must be read before the last state is overwritten below; it shows whether the replayed
    // button is going from down to up.
    const bool wasDown = _lastLeftButtonState == OrbInput::PRESSED || _lastLeftButtonState == OrbInput::JUST_PRESSED;
    // Stage listeners learn of a replayed release through this event. The left button's own
    // listener also hears it, so the recorded state is written afterwards and prevails.
    if (wasDown && (r.button == OrbInput::RELEASED || r.button == OrbInput::JUST_RELEASED) && _stage)
        _stage->dispatchEvent(rt::make<platform::MouseEvent>(platform::MouseEvent::MOUSE_UP, true, false, r.x, r.y));
    _leftButton->current = _lastLeftButtonState = r.button;
    wheel = r.wheel;
    _globalScreenX = r.x;
    _globalScreenY = r.y;
    // Called once both coordinates are set, so it does not work from a mix of old and new values.
    updatePositions();
}

void OrbMouse::destroy() {
    // Comes first, because the listeners call into the buttons destroyed below.
    listen(false);
    // The container is only let go here, not destroyed.
    cursorContainer = nullptr;
    cursor = nullptr;
    _leftButton = OrbDestroyUtil::destroy(_leftButton);
    _middleButton = OrbDestroyUtil::destroy(_middleButton);
    _rightButton = OrbDestroyUtil::destroy(_rightButton);
    _cursorBitmapData = OrbDestroyUtil::dispose(_cursorBitmapData.get());
    if (gameStarted_) gameStarted_->remove(rt::Value(onGameStart_));
}

RT_REFLECT(OrbMouse, "orb.input.mouse.OrbMouse", OrbPointer) {
    r.construct([](rt::Args a) { return rt::make<OrbMouse>(rt::Ref<platform::Sprite>(a.value(0).as<platform::Sprite>())); });
    r.field("enabled", &OrbMouse::enabled);
    r.field("wheel", &OrbMouse::wheel);
    r.field("cursorContainer", &OrbMouse::cursorContainer);
    r.field("cursor", &OrbMouse::cursor);
    // Writes go through the setter, which also switches the cursor; a plain field would change the
    // flag alone.
    r.property("visible", &OrbMouse::visible, nullptr, &OrbMouse::set_visible);
    r.property("useSystemCursor", &OrbMouse::useSystemCursor, nullptr, &OrbMouse::set_useSystemCursor);
    r.property("justMoved", &OrbMouse::get_justMoved);
    r.property("deltaX", &OrbMouse::get_deltaX);
    r.property("deltaY", &OrbMouse::get_deltaY);
    r.property("deltaScreenX", &OrbMouse::get_deltaScreenX);
    r.property("deltaScreenY", &OrbMouse::get_deltaScreenY);
    r.property("pressed", &OrbMouse::get_pressed);
    r.property("justPressed", &OrbMouse::get_justPressed);
    r.property("released", &OrbMouse::get_released);
    r.property("justReleased", &OrbMouse::get_justReleased);
    r.property("justPressedTimeInTicks", &OrbMouse::get_justPressedTimeInTicks);
    r.property("pressedRight", &OrbMouse::get_pressedRight);
    r.property("justPressedRight", &OrbMouse::get_justPressedRight);
    r.property("releasedRight", &OrbMouse::get_releasedRight);
    r.property("justReleasedRight", &OrbMouse::get_justReleasedRight);
    r.property("justPressedTimeInTicksRight", &OrbMouse::get_justPressedTimeInTicksRight);
    r.property("pressedMiddle", &OrbMouse::get_pressedMiddle);
    r.property("justPressedMiddle", &OrbMouse::get_justPressedMiddle);
    r.property("releasedMiddle", &OrbMouse::get_releasedMiddle);
    r.property("justReleasedMiddle", &OrbMouse::get_justReleasedMiddle);
    r.property("justPressedTimeInTicksMiddle", &OrbMouse::get_justPressedTimeInTicksMiddle);
    r.field("_leftButton", &OrbMouse::_leftButton);
    r.field("_middleButton", &OrbMouse::_middleButton);
    r.field("_rightButton", &OrbMouse::_rightButton);
    r.property("_cursor", &OrbMouse::get__cursor, &OrbMouse::set__cursor);
    r.field("_cursorBitmapData", &OrbMouse::_cursorBitmapData);
    r.field("_wheelUsed", &OrbMouse::_wheelUsed);
    r.field("_visibleWhenFocusLost", &OrbMouse::_visibleWhenFocusLost);
    r.field("_lastX", &OrbMouse::_lastX);
    r.field("_lastY", &OrbMouse::_lastY);
    r.field("_lastWheel", &OrbMouse::_lastWheel);
    r.field("_lastLeftButtonState", &OrbMouse::_lastLeftButtonState);
    r.field("_prevX", &OrbMouse::_prevX);
    r.field("_prevY", &OrbMouse::_prevY);
    r.field("_prevScreenX", &OrbMouse::_prevScreenX);
    r.field("_prevScreenY", &OrbMouse::_prevScreenY);
    r.field("_stage", &OrbMouse::_stage);
    // The defaults let scripts call load without arguments; a null graphic selects the default
    // cursor.
    r.method("load", &OrbMouse::load, {rt::Value(), 1.0, 0, 0});
    r.method("unload", &OrbMouse::unload);
    r.method("showCursor", &OrbMouse::showCursor);
    r.method("hideCursor", &OrbMouse::hideCursor);
    r.method("showSystemCursor", &OrbMouse::showSystemCursor);
    r.method("hideSystemCursor", &OrbMouse::hideSystemCursor);
    r.method("onGameStart", &OrbMouse::onGameStart);
    r.method("onMouseWheel", &OrbMouse::onMouseWheel);
    r.method("onMouseLeave", &OrbMouse::onMouseLeave, {rt::Value()});
    r.method("record", &OrbMouse::record);
    r.method("playback", &OrbMouse::playback);
    r.method("update", &OrbMouse::update);
    r.method("reset", &OrbMouse::reset);
    r.method("onFocus", &OrbMouse::onFocus);
    r.method("onFocusLost", &OrbMouse::onFocusLost);
    r.method("destroy", &OrbMouse::destroy);
}
