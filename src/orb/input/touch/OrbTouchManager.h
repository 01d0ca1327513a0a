#pragma once

#include <cstdint>

#include "orb/input/IOrbInputManager.h"
#include "orb/input/touch/OrbTouch.h"
#include "platform/display/Stage.h"
#include "platform/events/EventListener.h"
#include "platform/events/TouchEvent.h"
#include "runtime/Array.h"
#include "runtime/Maps.h"

// The touch manager, `OrbG.touches`: the active touches in `list` (in the order they began)
// and by touch point id in `_touchesCache`, and the ended ones kept for reuse, newest first, in
// `_inactiveTouches`. A touch stays listed through its just-released step and the step after,
// and is dropped at the start of its turn in the following update.
class OrbTouchManager : public rt::Object, public IOrbInputManager {
    RT_CLASS(OrbTouchManager);

public:
    OrbTouchManager();
    ~OrbTouchManager() override;

    rt::Ref<rt::Array> list = rt::make<rt::Array>();
    rt::Ref<rt::Array> _inactiveTouches = rt::make<rt::Array>();
    rt::Ref<rt::IntMap> _touchesCache = rt::make<rt::IntMap>();
    // How many touch points the platform handles at once; SDL reports no such limit, so it stays
    // 0. Informational: nothing limits the touches.
    static int32_t maxTouchPoints;

    rt::Ref<OrbTouch> add(const rt::Ref<OrbTouch>& touch);
    // An active touch for the id: the most recently ended one recycled, or a new one.
    rt::Ref<OrbTouch> recycle(int32_t x, int32_t y, int32_t pointID, double pressure);
    rt::Ref<OrbTouch> getByID(int32_t pointID) const;
    rt::Ref<OrbTouch> getFirst() const;
    // The listed touches just pressed / just released, into the array (emptied first) or a
    // new one.
    rt::Ref<rt::Array> justStarted(rt::Ref<rt::Array> touches = nullptr) const;
    rt::Ref<rt::Array> justReleased(rt::Ref<rt::Array> touches = nullptr) const;
    // Events after `destroy` have no effect.
    void handleTouchBegin(platform::TouchEvent* event);
    void handleTouchMove(platform::TouchEvent* event);
    void handleTouchEnd(platform::TouchEvent* event);

    // Newest first: a released touch is dropped, every other one updates.
    void update() override;
    // Ends every touch at once, without a just-released step or swipe.
    void reset() override;
    void onFocus() override {}
    void onFocusLost() override { reset(); }
    // Destroys every touch and drops the lists and the map.
    void destroy() override;

private:
    template <class Test>
    rt::Ref<rt::Array> touchesWhere(rt::Ref<rt::Array> touches, Test test) const;
    OrbTouch* cached(int32_t pointID) const;

    rt::Ref<platform::Stage> stage_;
    rt::Ref<platform::EventListener> listeners_[3];
};
