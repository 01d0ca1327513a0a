#pragma once

#include <functional>
#include <vector>

#include "runtime/Reflect.h"
#include "runtime/Value.h"

namespace platform {

// A media event of a video: listeners without arguments, called in the order they were added.
// Videos dispatch their events on the main thread only.
class VideoEvent : public rt::Object {
    RT_CLASS(VideoEvent);

public:
    // A null listener is ignored.
    void add(const rt::Value& listener);
    void remove(const rt::Value& listener);
    // Calls the listeners present when the dispatch starts.
    void dispatch();
    // Drops the listeners, which may hold the event itself.
    void destroy() override;

    // A listener value that runs `fn`.
    static rt::Value listener(const char* name, std::function<void()> fn);

private:
    std::vector<rt::Value> listeners_;
};

}  // namespace platform
