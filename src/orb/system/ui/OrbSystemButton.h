#pragma once

#include "orb/util/IOrbDestroyable.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "platform/events/EventListener.h"

// A clickable icon on the display list: dims by 0.2 of alpha while the pointer is over it and
// calls `upHandler` when released after a press on it. In toggle mode `toggled` is drawn faint
// (alpha 0.3) while on.
class OrbSystemButton : public platform::Sprite, public IOrbDestroyable {
    RT_CLASS(OrbSystemButton);

public:
    OrbSystemButton(const rt::Ref<platform::BitmapData>& icon, rt::Value upHandler = {}, bool toggleMode = false);

    rt::Value upHandler;
    // While false the button ignores hovering and releases.
    bool enabled = true;
    bool toggleMode = false;
    bool toggled = false;
    rt::Ref<platform::Bitmap> _icon;
    // A press has not yet been answered by a release over the button.
    bool _mouseDown = false;

    void changeIcon(const rt::Ref<platform::BitmapData>& icon);
    bool set_toggled(bool value);
    void onMouseUp(const rt::Value& event = {});
    void onMouseDown(const rt::Value& event = {});
    void onMouseOver(const rt::Value& event = {});
    void onMouseOut(const rt::Value& event = {});
    // Stops listening and drops the icon and handler; the icon stays a child.
    void destroy() override;

private:
    static constexpr const char* kEvents[4] = {"mouseUp", "mouseDown", "mouseOut", "mouseOver"};
    rt::Ref<platform::EventListener> listeners_[4];
};
