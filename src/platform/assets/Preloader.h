#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/Sprite.h"
#include "platform/events/EventListener.h"

namespace platform {

// Loads the program's asset libraries at start-up while a display preloader is on the stage, and
// says when the program may go on.
//
// `load` adds the display to the root display object, loads each library from its manifest and
// reports it to the display as a "progress" event (libraries loaded so far, libraries in all),
// then sends the display a cancelable "complete". Not cancelled, the preloader goes on at once;
// cancelled, it waits for the display's own "unload". Going on takes the display off the display
// list and calls `onComplete`, once. A library that cannot be loaded is reported on the standard
// error and counts as done.
//
// Main thread only; the preloader must outlive the display's "unload".
class Preloader {
public:
    explicit Preloader(rt::Ref<Sprite> display);
    ~Preloader();
    Preloader(const Preloader&) = delete;
    Preloader& operator=(const Preloader&) = delete;

    // A library to load by name from its manifest file.
    void addLibraryName(const std::string& name, const std::string& manifestPath);
    void load();
    bool complete() const { return complete_; }

    std::function<void()> onComplete;

private:
    void finish();

    rt::Ref<Sprite> display_;
    rt::Ref<EventListener> unloaded_;
    std::vector<std::pair<std::string, std::string>> libraries_;
    bool loaded_ = false;
    bool unloadReceived_ = false;
    bool complete_ = false;
};

}  // namespace platform
