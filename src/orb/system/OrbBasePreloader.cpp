/*
 * Holds the program back behind a per-frame progress screen until a minimum time has run. The
 * constructor already marks loading as ended, so the clock is what remains to wait for. onInit
 * subscribes to the frames, and onEnterFrame then makes the screen, updates it and at the end
 * hands over to the base class's onLoaded and destroys it.
 */
#include "orb/system/OrbBasePreloader.h"

#include "platform/app/Lib.h"
#include "platform/display/Stage.h"
#include "runtime/ClassInfo.h"
#include "runtime/Function.h"
#include "runtime/Error.h"

OrbBasePreloader::OrbBasePreloader(double minTime)
    : minDisplayTime(minTime),
      _startTime(platform::Lib::getTimer()),
      enterFrame_(platform::EventListener::make([this](platform::Event& e) { onEnterFrame(&e); })) {
    // During construction this class's own onLoaded runs, even when a subclass overrides it. It
    // sets two fields and leaves the base class's completion to onEnterFrame.
    onLoaded();
}

void OrbBasePreloader::onInit() {
    DefaultPreloader::onInit();
    rt::deref(stage()).scaleMode = platform::StageScaleMode::NO_SCALE;
    stage()->align = platform::StageAlign::TOP_LEFT;
    addEventListener(platform::Event::ENTER_FRAME, enterFrame_);
}

void OrbBasePreloader::onUpdate(int32_t bytesLoaded, int32_t bytesTotal) {
    DefaultPreloader::onUpdate(bytesLoaded, bytesTotal);
}

void OrbBasePreloader::onLoaded() {
    _loaded = true;
    _percent = 1;
}

void OrbBasePreloader::onEnterFrame(platform::Event*) {
    const double time = platform::Lib::getTimer() - _startTime;
    // Seconds to milliseconds, the unit of the timer.
    const double min = minDisplayTime * 1000;
    double percent = _percent;
    // Progress never runs ahead of the clock: with a minimum of 2 seconds and 500 ms gone, a
    // _percent of 1 is shown as 0.25. Testing min first keeps a zero out of the division.
    if (min > 0 && _percent > time / min) percent = time / min;
    const bool done = _loaded && (min <= 0 || time / min >= 1);
    // The screen is made for the first frame that shows it: a preloader done by its first frame
    // (loaded, with no minimum time left) makes none, and the program's first frame is its own.
    if (!done && !screenMade_ && !_destroyed) {
        screenMade_ = true;
        create();
    }
    // On the finishing frame a screen that was made still gets its last update, before destroy
    // lets it go.
    if (!_destroyed && screenMade_) update(percent);
    if (done) {
        removeEventListener(platform::Event::ENTER_FRAME, enterFrame_);
        // Named by class, since the override here would only mark loading as ended once more.
        DefaultPreloader::onLoaded();
        destroy();
        _destroyed = true;
    }
}

void OrbBasePreloader::update(double) {}

namespace {

// An instance of the bitmap class by name, made with width and height 0; null when the class
// makes no bitmap.
rt::Ref<platform::BitmapData> makeBitmapData(const rt::Value& bitmapClass) {
    // A value that is no class skips the construction and ends as a null bitmap.
    const rt::ClassInfo* cls = bitmapClass.asClass();
    const rt::Value instance = cls ? cls->construct(std::array{rt::Value(0), rt::Value(0)}) : rt::Value();
    return rt::Ref<platform::BitmapData>(instance.as<platform::BitmapData>());
}

}  // namespace

rt::Ref<platform::BitmapData> OrbBasePreloader::loadBitmapData(const rt::Value& bitmapClass, const rt::Value& onCreate) {
    auto bitmapData = makeBitmapData(bitmapClass);
    rt::callValue(onCreate, rt::Value(bitmapData));
    return bitmapData;
}

rt::Ref<platform::Bitmap> OrbBasePreloader::createBitmap(const rt::Value& bitmapClass, const rt::Value& onCreate) {
    auto bitmap = rt::make<platform::Bitmap>(makeBitmapData(bitmapClass));
    rt::callValue(onCreate, rt::Value(bitmap));
    return bitmap;
}

RT_REFLECT(OrbBasePreloader, "orb.system.OrbBasePreloader", DefaultPreloader) {
    r.construct([](rt::Args a) { return rt::make<OrbBasePreloader>(a.num(0)); });
    r.field("minDisplayTime", &OrbBasePreloader::minDisplayTime);
    r.field("_percent", &OrbBasePreloader::_percent);
    r.field("_width", &OrbBasePreloader::_width);
    r.field("_height", &OrbBasePreloader::_height);
    r.field("_loaded", &OrbBasePreloader::_loaded);
    r.field("_destroyed", &OrbBasePreloader::_destroyed);
    r.field("_startTime", &OrbBasePreloader::_startTime);
    r.method("onInit", &OrbBasePreloader::onInit);
    r.method("onUpdate", &OrbBasePreloader::onUpdate);
    r.method("onLoaded", &OrbBasePreloader::onLoaded);
    r.method("onEnterFrame", &OrbBasePreloader::onEnterFrame, {rt::Value()});
    r.method("create", &OrbBasePreloader::create);
    r.method("destroy", &OrbBasePreloader::destroy);
    r.method("update", &OrbBasePreloader::update);
    r.method("createBitmap", &OrbBasePreloader::createBitmap);
    r.method("loadBitmapData", &OrbBasePreloader::loadBitmapData);
}
