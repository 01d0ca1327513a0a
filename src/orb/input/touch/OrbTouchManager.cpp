/*
 * Feeds platform touch events into touch objects and advances them once per update. The begin,
 * move and end handlers look a touch up by its id and change its position, pressure or pressed
 * state; taking it off the list is left to `update` and `reset`, which move it to the pool that
 * `recycle` draws from. `list` and `_touchesCache` have to describe the same touches, so both are
 * changed together. `destroy` nulls the containers while the listeners stay on the stage until the
 * destructor, which is why the handlers and `update` allow for null.
 */
#include "orb/input/touch/OrbTouchManager.h"

#include "orb/OrbG.h"
#include "platform/ui/Multitouch.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"

int32_t OrbTouchManager::maxTouchPoints = 0;

namespace {
constexpr const char* kEvents[3] = {platform::TouchEvent::TOUCH_BEGIN, platform::TouchEvent::TOUCH_END,
                                    platform::TouchEvent::TOUCH_MOVE};

int32_t truncated(double v) { return rt::toInt32(v); }
}  // namespace

OrbTouchManager::OrbTouchManager() : stage_(OrbG::get_stage()) {
    maxTouchPoints = platform::Multitouch::get_maxTouchPoints();
    platform::Multitouch::inputMode = platform::MultitouchInputMode::TOUCH_POINT;
    // The listeners hold the manager without a reference; the destructor removes them.
    using Handler = void (OrbTouchManager::*)(platform::TouchEvent*);
    // The order has to match `kEvents` index by index: begin, end, move. Reordering one array
    // alone would send events to the wrong handler.
    const Handler handlers[3] = {&OrbTouchManager::handleTouchBegin, &OrbTouchManager::handleTouchEnd,
                                 &OrbTouchManager::handleTouchMove};
    for (int i = 0; i < 3; ++i) {
        // The handler is copied into the lambda, because the array it comes from ends with the
        // constructor.
        listeners_[i] = platform::EventListener::make([this, handler = handlers[i]](platform::Event& e) {
            (this->*handler)(dynamic_cast<platform::TouchEvent*>(&e));
        });
        if (stage_) stage_->addEventListener(kEvents[i], listeners_[i]);
    }
}

OrbTouchManager::~OrbTouchManager() {
    // Goes to the stage stored at construction, with the same listener objects that were added
    // there.
    if (stage_)
        for (int i = 0; i < 3; ++i) stage_->removeEventListener(kEvents[i], listeners_[i]);
}

OrbTouch* OrbTouchManager::cached(int32_t pointID) const {
    // Null both for an unknown id and after `destroy`, so callers need only one test.
    return _touchesCache ? _touchesCache->get(pointID).as<OrbTouch>() : nullptr;
}

rt::Ref<OrbTouch> OrbTouchManager::add(const rt::Ref<OrbTouch>& touch) {
    rt::deref(list).push(rt::Value(touch));
    // The touch must already carry its final id here, since the map is keyed by it; `recycle`
    // therefore renames a pooled touch before adding it.
    rt::deref(_touchesCache).set(rt::deref(touch).get_touchPointID(), rt::Value(touch));
    return touch;
}

rt::Ref<OrbTouch> OrbTouchManager::recycle(int32_t x, int32_t y, int32_t pointID, double pressure) {
    if (rt::deref(_inactiveTouches).length() > 0) {
        // The reference is taken before the pop, as the pool may hold the only other one.
        rt::Ref<OrbTouch> touch(_inactiveTouches->items.back().as<OrbTouch>());
        _inactiveTouches->items.pop_back();
        rt::deref(touch).recycle(x, y, pointID, pressure);
        return add(touch);
    }
    return add(rt::make<OrbTouch>(x, y, pointID, pressure));
}

rt::Ref<OrbTouch> OrbTouchManager::getByID(int32_t pointID) const { return rt::Ref<OrbTouch>(cached(pointID)); }

rt::Ref<OrbTouch> OrbTouchManager::getFirst() const {
    return list && list->length() > 0 ? rt::Ref<OrbTouch>(list->items[0].as<OrbTouch>()) : nullptr;
}

template <class Test>
rt::Ref<rt::Array> OrbTouchManager::touchesWhere(rt::Ref<rt::Array> touches, Test test) const {
    // A given array is emptied and refilled, so a caller can pass the same one every frame. It
    // must not be `list` itself, which the clear would empty before the loop reads it.
    if (touches) touches->items.clear();
    else touches = rt::make<rt::Array>();
    for (const rt::Value& entry : rt::deref(list).items)
        if (const auto* touch = entry.as<OrbTouch>(); touch && test(*touch->input)) touches->push(entry);
    return touches;
}

rt::Ref<rt::Array> OrbTouchManager::justStarted(rt::Ref<rt::Array> touches) const {
    return touchesWhere(std::move(touches), [](const OrbInput& i) { return i.get_justPressed(); });
}

rt::Ref<rt::Array> OrbTouchManager::justReleased(rt::Ref<rt::Array> touches) const {
    return touchesWhere(std::move(touches), [](const OrbInput& i) { return i.get_justReleased(); });
}

void OrbTouchManager::handleTouchBegin(platform::TouchEvent* event) {
    const platform::TouchEvent& e = rt::deref(event);
    // After `destroy` the lookup would find nothing, and `recycle` would then reach for the null
    // pool.
    if (!_touchesCache) return;
    const int32_t x = truncated(e.stageX), y = truncated(e.stageY);
    rt::Ref<OrbTouch> touch(cached(e.touchPointID));
    // An id can begin again while its ended touch is still listed. That touch is moved and pressed
    // again in place, so the id gets no second entry.
    if (touch) {
        touch->setXY(x, y);
        touch->pressure = e.pressure;
    } else {
        touch = recycle(x, y, e.touchPointID, e.pressure);
    }
    // Pressed last, because recycling a pooled touch resets its input and would undo an earlier
    // press.
    touch->input->press();
}

void OrbTouchManager::handleTouchMove(platform::TouchEvent* event) {
    const platform::TouchEvent& e = rt::deref(event);
    if (OrbTouch* touch = cached(e.touchPointID)) {
        touch->setXY(truncated(e.stageX), truncated(e.stageY));
        touch->pressure = e.pressure;
    }
}

void OrbTouchManager::handleTouchEnd(platform::TouchEvent* event) {
    // The event's position and pressure are not read, so a swipe ends where the last begin or move
    // event put the touch.
    if (OrbTouch* touch = cached(rt::deref(event).touchPointID)) touch->input->release();
}

void OrbTouchManager::update() {
    if (!list) return;
    // Runs backwards so that erasing does not shift entries still to be visited: with three
    // touches, erasing index 1 moves the old index 2, already handled, to 1, and the loop goes on
    // at 0.
    for (int32_t i = list->length() - 1; i >= 0; --i) {
        rt::Ref<OrbTouch> touch(list->items[static_cast<size_t>(i)].as<OrbTouch>());
        if (!touch) continue;
        // Tested before the touch's own update. The other way round, a touch would leave the list
        // in the very step in which it turned released.
        if (touch->input->current == OrbInput::RELEASED) {
            touch->input->reset();
            // The map entry goes while the touch still has this id; once pooled, it may be renamed
            // for another touch.
            _touchesCache->remove(touch->get_touchPointID());
            list->items.erase(list->items.begin() + i);
            _inactiveTouches->push(rt::Value(touch));
        } else {
            touch->update();
        }
    }
}

// Fingers still down are forgotten: their later move and end events find no map entry and do
// nothing until the id begins again.
void OrbTouchManager::reset() {
    if (!list) return;
    _touchesCache->clear();
    for (const rt::Value& entry : list->items) {
        if (auto* touch = entry.as<OrbTouch>()) touch->input->reset();
        _inactiveTouches->push(entry);
    }
    list->items.clear();
}

void OrbTouchManager::destroy() {
    for (const rt::Ref<rt::Array>& touches : {list, _inactiveTouches})
        if (touches)
            for (const rt::Value& entry : touches->items)
                if (auto* touch = entry.as<OrbTouch>()) touch->destroy();
    // The containers go along with the touches, whose `input` is now null and could not be
    // updated. A second call finds nothing to destroy.
    list = nullptr;
    _inactiveTouches = nullptr;
    _touchesCache = nullptr;
}

RT_REFLECT(OrbTouchManager, "orb.input.touch.OrbTouchManager", rt::Object) {
    r.construct([](rt::Args) { return rt::make<OrbTouchManager>(); });
    r.field("list", &OrbTouchManager::list);
    r.field("_inactiveTouches", &OrbTouchManager::_inactiveTouches);
    r.field("_touchesCache", &OrbTouchManager::_touchesCache);
    r.staticField("maxTouchPoints", &OrbTouchManager::maxTouchPoints);
    r.method("add", &OrbTouchManager::add);
    r.method("recycle", &OrbTouchManager::recycle);
    r.method("getByID", &OrbTouchManager::getByID);
    r.method("getFirst", &OrbTouchManager::getFirst);
    r.method("justStarted", &OrbTouchManager::justStarted, {rt::Value()});
    r.method("justReleased", &OrbTouchManager::justReleased, {rt::Value()});
    r.method("handleTouchBegin", &OrbTouchManager::handleTouchBegin);
    r.method("handleTouchMove", &OrbTouchManager::handleTouchMove);
    r.method("handleTouchEnd", &OrbTouchManager::handleTouchEnd);
    r.method("update", &OrbTouchManager::update);
    r.method("reset", &OrbTouchManager::reset);
    r.method("onFocus", &OrbTouchManager::onFocus);
    r.method("onFocusLost", &OrbTouchManager::onFocusLost);
    r.method("destroy", &OrbTouchManager::destroy);
}
