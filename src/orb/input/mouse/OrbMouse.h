#pragma once

#include <cstdint>

#include "orb/input/IOrbInputManager.h"
#include "orb/input/OrbPointer.h"
#include "orb/input/mouse/OrbMouseButton.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/EventListener.h"
#include "platform/events/MouseEvent.h"
#include "runtime/Numbers.h"
#include "orb/util/OrbSignal0.h"
#include "runtime/Function.h"

class MouseRecord;

// The engine's mouse, `OrbG.mouse`: a pointer that follows the platform's mouse over the game
// object, three buttons pressed and released by the stage's mouse events and aged once per
// step, a wheel value that lasts one step, and the cursor: the engine's own bitmap in
// `cursorContainer`, which follows the mouse, or the system cursor instead. Nothing shows until
// the game starts. While the window has no focus the system cursor shows; when focus returns
// the buttons are released and the cursor settings come back.
class OrbMouse : public OrbPointer, public IOrbInputManager {
    RT_CLASS(OrbMouse);

public:
    explicit OrbMouse(rt::Ref<platform::Sprite> cursorContainer);
    ~OrbMouse() override;

    // When false, button and wheel events are ignored; positions keep updating.
    bool enabled = true;
    // The delta of the last wheel event, until the second update after it.
    int32_t wheel = 0;
    rt::Ref<platform::Sprite> cursorContainer;
    rt::Ref<platform::Bitmap> cursor;
    bool visible = true;
    bool useSystemCursor = false;
    rt::Ref<OrbMouseButton> _leftButton;
    rt::Ref<OrbMouseButton> _middleButton;
    rt::Ref<OrbMouseButton> _rightButton;
    // Disposed by `destroy` when a script stored a bitmap here.
    rt::Ref<platform::BitmapData> _cursorBitmapData;
    bool _wheelUsed = false;
    bool _visibleWhenFocusLost = true;
    int32_t _lastX = 0;
    int32_t _lastY = 0;
    int32_t _lastWheel = 0;
    int32_t _lastLeftButtonState = OrbInput::RELEASED;
    int32_t _prevX = 0;
    int32_t _prevY = 0;
    int32_t _prevScreenX = 0;
    int32_t _prevScreenY = 0;
    rt::Ref<platform::Stage> _stage;

    bool get_justMoved() const { return x != _prevX || y != _prevY; }
    // Integer differences, wrapping as script integers do (a script may set either side).
    int32_t get_deltaX() const { return rt::wrapSub(x, _prevX); }
    int32_t get_deltaY() const { return rt::wrapSub(y, _prevY); }
    int32_t get_deltaScreenX() const { return rt::wrapSub(screenX, _prevScreenX); }
    int32_t get_deltaScreenY() const { return rt::wrapSub(screenY, _prevScreenY); }
    bool get_pressed() const { return _leftButton->get_pressed(); }
    bool get_justPressed() const { return _leftButton->get_justPressed(); }
    bool get_released() const { return _leftButton->get_released(); }
    bool get_justReleased() const { return _leftButton->get_justReleased(); }
    int32_t get_justPressedTimeInTicks() const { return _leftButton->justPressedTimeInTicks; }
    bool get_pressedRight() const { return _rightButton->get_pressed(); }
    bool get_justPressedRight() const { return _rightButton->get_justPressed(); }
    bool get_releasedRight() const { return _rightButton->get_released(); }
    bool get_justReleasedRight() const { return _rightButton->get_justReleased(); }
    int32_t get_justPressedTimeInTicksRight() const { return _rightButton->justPressedTimeInTicks; }
    bool get_pressedMiddle() const { return _middleButton->get_pressed(); }
    bool get_justPressedMiddle() const { return _middleButton->get_justPressed(); }
    bool get_releasedMiddle() const { return _middleButton->get_released(); }
    bool get_justReleasedMiddle() const { return _middleButton->get_justReleased(); }
    int32_t get_justPressedTimeInTicksMiddle() const { return _middleButton->justPressedTimeInTicks; }
    rt::Ref<platform::Bitmap> get__cursor() const { return cursor; }
    rt::Ref<platform::Bitmap> set__cursor(rt::Ref<platform::Bitmap> value) { return cursor = std::move(value); }

    // A new engine cursor from a class (its instance must be a Bitmap), bitmap data, an asset
    // id or nothing (the default arrow), scaled and placed at the offsets in the container;
    // image pixel (-offsetX / scale, -offsetY / scale) lies on the mouse position.
    void load(const rt::Value& graphic = {}, double scale = 1, int32_t xOffset = 0, int32_t yOffset = 0);
    // The default arrow in place of the cursor while the container shows; else no cursor.
    void unload();
    bool set_visible(bool value);
    bool set_useSystemCursor(bool value);
    void showCursor();
    void hideCursor();
    void showSystemCursor();
    void hideSystemCursor();
    // Applies `visible` once the game has started.
    void onGameStart();
    void onMouseWheel(platform::MouseEvent* event);
    // The pointer left the window: a held right or middle button is released.
    void onMouseLeave(platform::Event* event = nullptr);
    // The position, left button and wheel when they changed since the last record, else null.
    rt::Ref<MouseRecord> record();
    void playback(const rt::Ref<MouseRecord>& record);

    void update() override;
    // The buttons become released at once, without a swipe.
    void reset() override;
    void onFocus() override;
    void onFocusLost() override;
    // Removes the stage listeners, drops the cursor and container (the bitmap stays in it),
    // destroys the buttons and stops listening for the game start.
    void destroy() override;

private:
    void listen(bool add);

    rt::Ref<platform::EventListener> listeners_[8];
    rt::Ref<rt::Function> onGameStart_;
    // Held, so the listener comes off it whatever order the program's statics end in.
    rt::Ref<OrbSignal0> gameStarted_;
};
