#pragma once

#include <cstdint>
#include <string>

#include "orb/system/ui/OrbSystemButton.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "platform/events/EventListener.h"
#include "platform/geom/PointObject.h"
#include "platform/geom/RectangleObject.h"
#include "orb/util/OwnerLink.h"
#include "platform/text/TextField.h"

// A debugger window on the display list: a dark header with a title and an optional icon, a
// translucent grey body with a two-pixel shadow, an optional resize handle in the bottom-right
// corner and an optional close button. Dragging the header moves it (held inside `_bounds` when
// set); dragging the handle resizes it. Windows that cannot be closed keep their visibility in
// the engine save under a number given in creation order.
class Window : public platform::Sprite {
    RT_CLASS(Window);

public:
    static constexpr uint32_t BG_COLOR = 0xDD5F5F5F;
    static constexpr uint32_t HEADER_COLOR = 0xBB000000;
    static constexpr double HEADER_ALPHA = 0.8;
    static constexpr int32_t HEADER_HEIGHT = 15;
    // Non-closable windows made so far: the number the next one receives.
    static int32_t windowAmount;
    // Windows whose visibility the engine save keeps, by id.
    static constexpr int32_t kMaxSavedWindows = 1024;

    Window(const std::string& title, const rt::Ref<platform::BitmapData>& icon = nullptr, double width = 0,
           double height = 0, bool resizable = true, const rt::Ref<platform::RectangleObject>& bounds = nullptr,
           bool closable = false, bool alwaysOnTop = true);

    rt::Ref<platform::PointObject> minSize;
    rt::Ref<platform::PointObject> maxSize;
    // A button elsewhere that mirrors the window's visibility (on while hidden).
    rt::Ref<OrbSystemButton> toggleButton;
    int32_t _width = 0;
    int32_t _height = 0;
    rt::Ref<platform::RectangleObject> _bounds;
    rt::Ref<platform::Bitmap> _background;
    rt::Ref<platform::Bitmap> _header;
    rt::Ref<platform::Bitmap> _shadow;
    rt::Ref<platform::TextField> _title;
    rt::Ref<platform::Bitmap> _handle;
    rt::Ref<platform::Bitmap> _icon;
    rt::Ref<OrbSystemButton> _closeButton;
    bool _overHeader = false;
    bool _overHandle = false;
    rt::Ref<platform::PointObject> _drag;
    bool _dragging = false;
    bool _resizing = false;
    bool _resizable = true;
    bool _closable = false;
    bool _alwaysOnTop = true;
    int32_t _id = 0;

    // A window of class W made by name from the constructor's eight arguments; each one left
    // out takes its default.
    template <class W>
    static rt::Ref<W> fromArgs(rt::Args a) {
        return rt::make<W>(a.str(0), rt::Ref<platform::BitmapData>(a.object<platform::BitmapData>(1)), a.num(2),
                           a.num(3), a.flag(4, true),
                           rt::Ref<platform::RectangleObject>(a.object<platform::RectangleObject>(5)), a.flag(6),
                           a.flag(7, true));
    }

    // Releases the parts and the pointer listeners.
    ~Window() override;
    void destroy() override;
    virtual void toggleVisible();
    // A hook for derived windows; nothing calls it.
    virtual void update() {}

    void resize(double width, double height);
    void reposition(double x, double y);
    void updateBounds(const rt::Ref<platform::RectangleObject>& bounds);
    // Clamps the size to the limits and lays the parts out.
    void updateSize();
    // Holds the position inside `_bounds`.
    void bound();
    void setVisible(bool value);
    void putOnTop();
    // The close button's handler.
    void close();

    void init(const rt::Value& event = {});
    void onMouseMove(const rt::Value& event = {});
    void onMouseDown(const rt::Value& event = {});
    void onMouseUp(const rt::Value& event = {});

    // The save's visibility list: ten windows shown.
    static void initWindowsSave();
    void loadSaveData();
    void saveWindowVisibility();

private:
    // `init` and the press are heard on the window itself; the moves and releases on the stage,
    // whose listeners (and the close button's handler) reach the window through `windowLink_`,
    // cut when it is freed: they do not keep it alive.
    rt::Ref<platform::EventListener> enterFrame_, mouseDown_, mouseMove_, mouseUp_;
    rt::Ref<OwnerLink<Window>> windowLink_ = rt::make<OwnerLink<Window>>(this);
};
