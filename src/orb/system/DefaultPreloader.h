#pragma once

#include <cstdint>

#include "platform/display/Sprite.h"
#include "platform/events/EventListener.h"

// A display preloader: turns the platform preloader's display events into three hooks. Once on
// the stage it calls `onInit` and `onUpdate`, then hears "progress" (`onUpdate` with the counts)
// and "complete", which it cancels so that the platform waits for it before calling `onLoaded`;
// `onLoaded` dispatches "unload", on which the platform goes on.
class DefaultPreloader : public platform::Sprite {
    RT_CLASS(DefaultPreloader);

public:
    DefaultPreloader();

    virtual void onInit() {}
    virtual void onUpdate(int32_t bytesLoaded, int32_t bytesTotal);
    virtual void onLoaded();

    void onAddedToStage(platform::Event* event);
    void onProgress(platform::Event* event);
    void onComplete(platform::Event* event);

private:
    rt::Ref<platform::EventListener> addedToStage_, progress_, complete_;
};
