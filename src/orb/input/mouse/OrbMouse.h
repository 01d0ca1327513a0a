#pragma once

#include "orb/input/IOrbInputManager.h"
#include "runtime/Reflect.h"
#include "orb/input/mouse/OrbMouseButton.h"
#include "platform/display/Sprite.h"

// The engine's mouse manager, `OrbG.mouse`: three buttons aged once per step, a wheel value
// that lasts one step, and the cursor container that follows the mouse. The cursor hides while
// the window has no focus and comes back, with the buttons released, when focus returns.
class OrbMouse : public rt::Object, public IOrbInputManager {
    RT_CLASS(OrbMouse);

public:
    explicit OrbMouse(rt::Ref<platform::Sprite> cursorContainer);

    bool enabled = true;
    int32_t wheel = 0;
    rt::Ref<platform::Sprite> cursorContainer;
    bool visible = true;
    bool useSystemCursor = false;
    rt::Ref<OrbMouseButton> _leftButton = rt::make<OrbMouseButton>(OrbMouseButton::LEFT);
    rt::Ref<OrbMouseButton> _middleButton = rt::make<OrbMouseButton>(OrbMouseButton::MIDDLE);
    rt::Ref<OrbMouseButton> _rightButton = rt::make<OrbMouseButton>(OrbMouseButton::RIGHT);
    bool _wheelUsed = false;
    bool _visibleWhenFocusLost = true;

    bool set_visible(bool value);
    // Applies `visible` again once the game has started.
    void onGameStart();

    void update() override;
    void reset() override;
    void onFocus() override;
    void onFocusLost() override;
    // Stops listening for the game start.
    void destroy() override;

private:
    rt::Value onGameStartListener();
};
