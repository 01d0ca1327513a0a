/*
 * Runs the preloader as a chain of listeners, each step registering the next: construction waits
 * for the stage, arrival there starts listening for progress and completion, and completion ends
 * both and hands over to `onLoaded`. The listener objects are members because removal needs the
 * same object that was added.
 */
#include "orb/system/DefaultPreloader.h"

#include "platform/events/ProgressEvent.h"

DefaultPreloader::DefaultPreloader()
    : addedToStage_(platform::EventListener::make([this](platform::Event& e) { onAddedToStage(&e); })),
      progress_(platform::EventListener::make([this](platform::Event& e) { onProgress(&e); })),
      complete_(platform::EventListener::make([this](platform::Event& e) { onComplete(&e); })) {
    addEventListener(platform::Event::ADDED_TO_STAGE, addedToStage_);
}

void DefaultPreloader::onAddedToStage(platform::Event*) {
    // Removed first, so that being put on the stage again does not run `onInit` a second time.
    removeEventListener(platform::Event::ADDED_TO_STAGE, addedToStage_);
    onInit();
    // The program's own loading has no byte counts of its own.
    onUpdate(0, 0);
    // Registered after the first hooks, so that `onInit` has finished before loading events reach
    // `onUpdate` or `onLoaded` through these listeners.
    addEventListener(platform::ProgressEvent::PROGRESS, progress_);
    addEventListener(platform::Event::COMPLETE, complete_);
}

void DefaultPreloader::onProgress(platform::Event* event) {
    if (auto* progress = dynamic_cast<platform::ProgressEvent*>(event))
        onUpdate(int32_t(progress->bytesLoaded), int32_t(progress->bytesTotal));
}

void DefaultPreloader::onComplete(platform::Event* event) {
    // The event may be null when the method is called directly.
    if (event) event->preventDefault();
    removeEventListener(platform::ProgressEvent::PROGRESS, progress_);
    removeEventListener(platform::Event::COMPLETE, complete_);
    onLoaded();
}

void DefaultPreloader::onUpdate(int32_t, int32_t) {}

// An override must dispatch this event itself or call this version, or the platform goes on
// waiting.
void DefaultPreloader::onLoaded() { dispatchEvent(rt::make<platform::Event>(platform::Event::UNLOAD)); }

RT_REFLECT(DefaultPreloader, "orb.system._OrbBasePreloader.DefaultPreloader", platform::Sprite) {
    r.construct([](rt::Args) { return rt::make<DefaultPreloader>(); });
    r.method("onInit", &DefaultPreloader::onInit);
    r.method("onUpdate", &DefaultPreloader::onUpdate);
    r.method("onLoaded", &DefaultPreloader::onLoaded);
    r.method("onAddedToStage", &DefaultPreloader::onAddedToStage);
    r.method("onProgress", &DefaultPreloader::onProgress);
    r.method("onComplete", &DefaultPreloader::onComplete);
}
