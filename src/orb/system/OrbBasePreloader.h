#pragma once

#include <cstdint>

#include "orb/system/DefaultPreloader.h"
#include "platform/display/Bitmap.h"

// The engine's display preloader: a minimum display time, the progress shown, and a per-frame
// `update` for the screen that a subclass draws in `create`, made at the first frame that shows
// it. It counts as loaded from its construction on; once loaded and shown for `minDisplayTime`
// seconds it lets the program go on and destroys its screen (without a minimum time, at its
// first frame, having made none). Time is read from the application's clock (Lib::getTimer).
class OrbBasePreloader : public DefaultPreloader {
    RT_CLASS(OrbBasePreloader);

public:
    explicit OrbBasePreloader(double minDisplayTime = 0);

    // Seconds the preloader stays at least; 0 or less: no minimum.
    double minDisplayTime;
    double _percent = 0;
    // The subclass's drawing area.
    int32_t _width = 0;
    int32_t _height = 0;
    bool _loaded = false;
    bool _destroyed = false;
    // Milliseconds on the application's clock at construction.
    double _startTime;

    // Sets up the stage (no scaling, top left) and starts the frames.
    void onInit() override;
    // The byte counts are not used.
    void onUpdate(int32_t bytesLoaded, int32_t bytesTotal) override;
    // Marks loading as ended (progress 1); the "unload" waits for the minimum time.
    void onLoaded() override;
    // One frame: the screen made when it is first to be shown, the shown progress, then
    // completion once loaded and the minimum time has run.
    void onEnterFrame(platform::Event* event = nullptr);

    virtual void create() {}
    void destroy() override {}
    // Shows the progress `percent` (0..1).
    virtual void update(double percent);

    // A new instance of the bitmap class (made with width and height 0) in a new Bitmap, handed
    // to `onCreate` at once.
    rt::Ref<platform::Bitmap> createBitmap(const rt::Value& bitmapClass, const rt::Value& onCreate);
    // A new instance of the bitmap class, handed to `onCreate` at once.
    rt::Ref<platform::BitmapData> loadBitmapData(const rt::Value& bitmapClass, const rt::Value& onCreate);

private:
    rt::Ref<platform::EventListener> enterFrame_;
    bool screenMade_ = false;
};
