#pragma once

#include <cstdint>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/StageAlign.h"
#include "platform/display/StageScaleMode.h"
#include "platform/events/Event.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

namespace platform {

// The root of the display list, covering the window. It is its own `stage()`.
//
// The stage has an original size (the window's when it was made) and follows the window's
// current size; `scaleMode` and `align` decide how stage coordinates map to window pixels and
// what `stageWidth` and `stageHeight` answer (the window's size under NO_SCALE, the original
// size otherwise).
class Stage : public DisplayObjectContainer {
    RT_CLASS(Stage);

public:
    Stage(int32_t width, int32_t height, uint32_t color = 0, double frameRate = 60);

    StageScaleMode scaleMode = StageScaleMode::NO_SCALE;
    StageAlign align = StageAlign::TOP_LEFT;
    uint32_t color;  // background, 0xRRGGBB
    // Errors that escape an event listener or a frame callback arrive here as "uncaughtError"
    // events; one that no listener takes (by cancelling it) goes on to the loop's caller.
    rt::Ref<EventDispatcher> uncaughtErrorEvents;

    // Sends the error to `uncaughtErrorEvents`; whether a listener took it (cancelled the event).
    bool handleError(const rt::Value& error, const std::vector<rt::StackFrame>& stack = {});

    int32_t stageWidth() const;
    int32_t stageHeight() const;
    // Frames per second, kept within 0.01..1000.
    double frameRate() const { return frameRate_; }
    void setFrameRate(double value);

    // The window's drawable size in pixels; false when it did not change.
    bool setWindowSize(int32_t width, int32_t height);
    int32_t windowWidth() const { return windowWidth_; }
    int32_t windowHeight() const { return windowHeight_; }
    // Stage coordinates to window pixels.
    Matrix windowMatrix() const;
    Point windowToStage(double windowX, double windowY) const;

    // The pointer, in stage coordinates.
    Point mousePosition() const { return mouse_; }
    void setMousePosition(const Point& stagePoint) { mouse_ = stagePoint; }

    // The innermost object that takes pointer events under the stage point; the stage itself
    // when there is none.
    DisplayObject* mouseTarget(const Point& stagePoint);
    // Sends "mouseOut" to the object the pointer was over and "mouseOver" to `target` when the
    // pointer moved from one onto the other (both bubble, at the pointer's stage position).
    void pointerOver(DisplayObject* target, const Point& stagePoint);

    // Sends the event to the stage and then to every display object on it that listens for its
    // type, depth first in drawing order; each hears it as its target only (no capture or bubbling).
    void broadcastEvent(const rt::Ref<Event>& event);

    // Clears to `color` and draws the display list into a window-sized frame.
    void render(Renderer& renderer);

private:
    static void collectListeners(DisplayObject& object, const std::string& type,
                                 std::vector<rt::Ref<DisplayObject>>& out);

    int32_t originalWidth_, originalHeight_;
    int32_t windowWidth_, windowHeight_;
    double frameRate_ = 60;
    Point mouse_;
    rt::Ref<DisplayObject> over_;  // what the pointer was last over
    std::vector<rt::Ref<DisplayObject>> broadcastTargets_;  // reused by broadcastEvent
};

}  // namespace platform
