/*
 * Loads the libraries in one blocking call and goes on once loading is done and the display has
 * either let "complete" pass or sent "unload". The flags record these separately because "unload"
 * may arrive before, during or after "complete". Both `load` and the listener can reach `finish`,
 * whose work runs once.
 */
#include "platform/assets/Preloader.h"

#include <cstdio>
#include <utility>

#include "platform/app/Lib.h"
#include "platform/assets/Assets.h"
#include "platform/events/ProgressEvent.h"

namespace platform {

Preloader::Preloader(rt::Ref<Sprite> display)
    : display_(std::move(display)), unloaded_(EventListener::make([this](Event&) {
          unloadReceived_ = true;
          // An "unload" that comes during loading is only noted here; `load` acts on it after
          // "complete".
          if (loaded_) finish();
      })) {}

Preloader::~Preloader() {
    if (display_) display_->removeEventListener(Event::UNLOAD, unloaded_);
}

void Preloader::addLibraryName(const std::string& name, const std::string& manifestPath) {
    libraries_.emplace_back(name, manifestPath);
}

void Preloader::load() {
    // Held here, since a listener can finish the preloading (and let the display go) mid-event.
    const rt::Ref<Sprite> display = display_;
    display->addEventListener(Event::UNLOAD, unloaded_);
    if (Sprite* root = Lib::current()) root->addChild(display);
    const double total = double(libraries_.size());
    double done = 0;
    for (const auto& [name, manifestPath] : libraries_) {
        if (!Assets::loadLibrary(name, manifestPath))
            std::fprintf(stderr, "Could not load the asset library \"%s\" from %s\n", name.c_str(), manifestPath.c_str());
        display->dispatchEvent(rt::make<ProgressEvent>(ProgressEvent::PROGRESS, false, false, ++done, total));
    }
    // Set before the dispatch, so an "unload" sent by a "complete" listener finishes at once.
    loaded_ = true;
    if (display->dispatchEvent(rt::make<Event>(Event::COMPLETE, false, true)) || unloadReceived_) finish();
}

void Preloader::finish() {
    if (complete_) return;
    // Set before anything else runs, so a nested call returns early.
    complete_ = true;
    // The display is let go here: the preloader itself lives as long as the application runs.
    const rt::Ref<Sprite> display = std::exchange(display_, nullptr);
    display->removeEventListener(Event::UNLOAD, unloaded_);
    if (DisplayObjectContainer* parent = display->parent()) parent->removeChild(display.get());
    if (onComplete) onComplete();
}

}  // namespace platform
