/*
 * Keeps listeners as script values in a vector and calls them in order. Native code joins the same
 * list by wrapping a function with listener and passing the result to add.
 */
#include "platform/media/VideoEvent.h"

#include <algorithm>

#include "runtime/Function.h"

namespace platform {

void VideoEvent::add(const rt::Value& listener) {
    if (!listener.isNull()) listeners_.push_back(listener);
}

void VideoEvent::remove(const rt::Value& listener) {
    // Only the first match goes: a listener added twice still runs once per dispatch.
    const auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it != listeners_.end()) listeners_.erase(it);
}

void VideoEvent::dispatch() {
    // A copy: listeners may add or remove listeners, or dispose of the video that owns the event.
    const rt::Ref<VideoEvent> self(this);
    const std::vector<rt::Value> current = listeners_;
    // A listener removed by an earlier one still runs in this round.
    for (const rt::Value& listener : current) rt::callValue(listener);
}

void VideoEvent::destroy() { listeners_.clear(); }

rt::Value VideoEvent::listener(const char* name, std::function<void()> fn) {
    return rt::Value(rt::makeFunction(name, 0, [fn = std::move(fn)](std::span<const rt::Value>) {
        fn();
        return rt::Value();
    }));
}

RT_REFLECT(VideoEvent, "platform.media.VideoEvent", rt::Object) {
    r.method("add", &VideoEvent::add);
    r.method("remove", &VideoEvent::remove);
    r.method("dispatch", &VideoEvent::dispatch);
}

}  // namespace platform
