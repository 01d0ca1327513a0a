/*
 * Maps the stage's original size onto the window and sends pointer, broadcast and error events to
 * listeners. One matrix serves both directions: render draws the display list through it and
 * windowToStage inverts it, so drawing and pointer positions agree. It is worked out anew at each
 * call from the sizes, scaleMode and align, so changing one of these needs no further step here.
 */
#include "platform/display/Stage.h"

#include <algorithm>
#include <cmath>

#include "platform/events/MouseEvent.h"
#include "platform/events/UncaughtErrorEvent.h"

namespace platform {

Stage::Stage(int32_t width, int32_t height, uint32_t color, double frameRate)
    : color(color),
      uncaughtErrorEvents(rt::make<EventDispatcher>()),
      originalWidth_(width),
      originalHeight_(height),
      windowWidth_(width),
      windowHeight_(height) {
    // Goes through the setter so that the first rate is clamped too: 0 becomes 0.01, and NaN
    // leaves the member's default of 60.
    setFrameRate(frameRate);
    stage_ = this;
}

int32_t Stage::stageWidth() const { return scaleMode == StageScaleMode::NO_SCALE ? windowWidth_ : originalWidth_; }
int32_t Stage::stageHeight() const { return scaleMode == StageScaleMode::NO_SCALE ? windowHeight_ : originalHeight_; }

void Stage::setFrameRate(double value) {
    // A rate that is no number (a script's) leaves the rate as it was: the frame loop waits by it.
    if (!std::isnan(value)) frameRate_ = std::clamp(value, 0.01, 1000.0);
}

bool Stage::setWindowSize(int32_t width, int32_t height) {
    if (width == windowWidth_ && height == windowHeight_) return false;
    windowWidth_ = width, windowHeight_ = height;
    return true;
}

// With an original 800x600 in a 1000x600 window, sx is 1.25 and sy is 1. SHOW_ALL takes 1 for both
// and leaves roomX at 200, so tx is 0 for LEFT, 100 for TOP and 200 for RIGHT. NO_BORDER takes
// 1.25, and roomY is then -150: the content overhangs the window, by 75 at each end when centred.
Matrix Stage::windowMatrix() const {
    double sx = 1, sy = 1;
    if (scaleMode != StageScaleMode::NO_SCALE && originalWidth_ > 0 && originalHeight_ > 0) {
        sx = double(windowWidth_) / originalWidth_;
        sy = double(windowHeight_) / originalHeight_;
        if (scaleMode == StageScaleMode::SHOW_ALL) sx = sy = std::min(sx, sy);
        if (scaleMode == StageScaleMode::NO_BORDER) sx = sy = std::max(sx, sy);
    }
    // The room left beside the content goes after it, before it, or half on each side.
    const double roomX = windowWidth_ - originalWidth_ * sx, roomY = windowHeight_ - originalHeight_ * sy;
    // The short name is searched by letter, so TL sets both left and top, while T names no
    // horizontal edge and centres that axis.
    const std::string_view name = stageAlignName(align);
    const bool left = name.find('L') != std::string_view::npos, right = name.find('R') != std::string_view::npos;
    const bool top = name.find('T') != std::string_view::npos, bottom = name.find('B') != std::string_view::npos;
    const double tx = left ? 0 : right ? roomX : roomX / 2;
    const double ty = top ? 0 : bottom ? roomY : roomY / 2;
    return Matrix{sx, 0, 0, sy, tx, ty};
}

Point Stage::windowToStage(double windowX, double windowY) const {
    Matrix m = windowMatrix();
    m.invert();
    return {m.transformX(windowX, windowY), m.transformY(windowX, windowY)};
}

void Stage::collectListeners(DisplayObject& object, const std::string& type,
                             std::vector<rt::Ref<DisplayObject>>& out) {
    // Taken before its children, which gives the parent-first order. The reference keeps the
    // object alive if an earlier listener removes it from the display list.
    if (object.hasEventListener(type)) out.emplace_back(&object);
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(&object))
        for (int32_t i = 0; i < container->numChildren(); ++i) collectListeners(*container->getChildAt(i), type, out);
}

DisplayObject* Stage::mouseTarget(const Point& stagePoint) {
    DisplayObject* target = nullptr;
    return pointerHit(stagePoint, target) == PointerHit::TARGET && target ? target : this;
}

void Stage::pointerOver(DisplayObject* target, const Point& stagePoint) {
    if (over_.get() == target) return;
    const rt::Ref<DisplayObject> left = std::move(over_);
    // Set before anything is sent, so a listener that calls back with the same target returns at
    // once. `left` keeps the old object alive until its event is done.
    over_ = target;
    auto send = [&](DisplayObject* to, const char* type) {
        const Point local = to->globalToLocal(stagePoint);
        auto event = rt::make<MouseEvent>(type, true, false, local.x, local.y);
        event->stageX = stagePoint.x;
        event->stageY = stagePoint.y;
        to->dispatchEvent(event);
    };
    if (left) send(left.get(), MouseEvent::MOUSE_OUT);
    if (target) send(target, MouseEvent::MOUSE_OVER);
}

void Stage::broadcastEvent(const rt::Ref<Event>& event) {
    // Targets are gathered first so that listeners may change the display list; the buffer is
    // taken out while in use, so a broadcast from inside a listener gets its own.
    std::vector<rt::Ref<DisplayObject>> targets = std::move(broadcastTargets_);
    collectListeners(*this, event->type(), targets);
    // The same event object goes to each target. dispatch resets its stop flags every time, so a
    // listener that stops it on one target does not keep it from the next.
    for (const auto& target : targets) target->dispatch(*event, false);
    // Drops the references but keeps the capacity for the next broadcast.
    targets.clear();
    broadcastTargets_ = std::move(targets);
}

void Stage::render(Renderer& renderer) {
    // The mask drops whatever the top byte of color holds and the OR makes it opaque: 0x80336699
    // clears to 0xFF336699.
    renderer.beginFrame(windowWidth_, windowHeight_, 0xFF000000u | (color & 0xFFFFFFu));
    RenderState root;
    root.matrix = windowMatrix();
    DisplayObjectContainer::drawContent(renderer, root);
    renderer.endFrame();
}


bool Stage::handleError(const rt::Value& error, const std::vector<rt::StackFrame>& stack) {
    if (!uncaughtErrorEvents || !uncaughtErrorEvents->hasEventListener(UncaughtErrorEvent::UNCAUGHT_ERROR)) return false;
    // It has to be cancelable: preventDefault does nothing on other events, and the error could
    // then never be taken.
    auto event = rt::make<UncaughtErrorEvent>(UncaughtErrorEvent::UNCAUGHT_ERROR, true, true, error);
    event->stack = stack;
    uncaughtErrorEvents->dispatchEvent(event);
    return event->isDefaultPrevented();
}

RT_REFLECT(Stage, "openfl.display.Stage", DisplayObjectContainer) {
    r.property("stageWidth", &Stage::stageWidth);
    r.property("stageHeight", &Stage::stageHeight);
    r.property("frameRate", &Stage::frameRate, &Stage::setFrameRate);
    r.field("scaleMode", &Stage::scaleMode);
    r.field("align", &Stage::align);
    r.field("color", &Stage::color);
    r.field("uncaughtErrorEvents", &Stage::uncaughtErrorEvents);
}

}  // namespace platform
