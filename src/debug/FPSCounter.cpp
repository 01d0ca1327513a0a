/*
 * Shows the frame rate and heap use, driven by a frame listener that the constructor adds. The
 * listener measures each frame's duration and passes it to __enterFrame, which maintains the time
 * stamps and now and then sets currentFPS before calling `updateText`. That value starts as a
 * wrapper around builtInUpdateText, which reads currentFPS, so the count has to be set first.
 */
#include "debug/FPSCounter.h"

#include <malloc.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FPS_COUNTER_ASAN_ALLOCATOR 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define FPS_COUNTER_ASAN_ALLOCATOR 1
#endif
#ifdef FPS_COUNTER_ASAN_ALLOCATOR
#include <sanitizer/allocator_interface.h>
#endif

#include <algorithm>

#include "orb/OrbG.h"
#include "orb/util/OrbStringUtil.h"
#include "platform/app/Lib.h"
#include "platform/events/Event.h"
#include "platform/events/EventListener.h"
#include "platform/text/TextFieldAutoSize.h"
#include "platform/text/TextFormat.h"
#include "runtime/Function.h"

FPSCounter::FPSCounter(double x, double y, uint32_t color) {
    this->x = x;
    this->y = y;
    selectable = false;
    mouseEnabled = false;
    setDefaultTextFormat(rt::make<platform::TextFormat>("_sans", 14, color));
    setAutoSize(platform::TextFieldAutoSize::LEFT);
    multiline = true;
    setText("FPS: ");
    times = rt::make<rt::Array>();
    updateText = rt::Value(rt::makeFunction("updateText", 0, [this](std::span<const rt::Value>) {
        builtInUpdateText();
        return rt::Value();
    }));
    // Set before the listener is added, so the first frame is measured from construction and not
    // from zero.
    lastTimer_ = platform::Lib::getTimer();
    addEventListener(platform::Event::ENTER_FRAME, platform::EventListener::make([this](platform::Event&) {
        const int32_t now = platform::Lib::getTimer();
        __enterFrame(now - lastTimer_);
        lastTimer_ = now;
    }));
}

// The bytes the heap has handed out. AddressSanitizer replaces malloc (its mallinfo2 reports
// nothing), so under it the count comes from its own allocator.
double FPSCounter::get_memoryMegas() const {
#ifdef FPS_COUNTER_ASAN_ALLOCATOR
    return static_cast<double>(__sanitizer_get_current_allocated_bytes());
#else
    return static_cast<double>(mallinfo2().uordblks);
#endif
}

void FPSCounter::__enterFrame(int32_t deltaTime) {
    const double now = std::max(platform::Lib::getTimer(), 0) / 1000.0 * 1000.0;
    auto& stamps = times->items;
    stamps.push_back(now);
    // Stamps are appended in time order, so everything before the first recent one is stale. At
    // 5000, a stamp of 3990 goes and one of 4000 stays; the stamp just added always matches.
    const auto firstRecent =
        std::find_if(stamps.begin(), stamps.end(), [now](const rt::Value& t) { return t.toFloat() >= now - 1000; });
    stamps.erase(stamps.begin(), firstRecent);
    // The frame that crosses 50 ms still returns, and the next one refreshes: 16 ms frames sum to
    // 16, 32, 48 and 64, and the fifth rebuilds the text.
    if (deltaTimeout < 50) {
        deltaTimeout += deltaTime;
        return;
    }
    // The window includes both its ends, so steady 10 ms frames leave 101 stamps; the cap hides
    // the extra one at a frame rate of 100.
    currentFPS = std::min(static_cast<int32_t>(stamps.size()), OrbG::updateFramerate);
    rt::callValue(updateText, {});
    deltaTimeout = 0;
}

void FPSCounter::builtInUpdateText() {
    setText("FPS: " + std::to_string(currentFPS) + "\nMemory: " + OrbStringUtil::formatBytes(get_memoryMegas()));
    setTextColor(0xFFFFFFFF);
    // White is set first so that an earlier red does not stick. With a draw rate of 60, 29 turns
    // red and 30 stays white.
    if (OrbG::drawFramerate * 0.5 > currentFPS) setTextColor(0xFFFF0000);
}

RT_REFLECT(FPSCounter, "debug.FPSCounter", platform::TextField) {
    r.construct([](rt::Args a) {
        return rt::make<FPSCounter>(a.num(0, 10), a.num(1, 10), static_cast<uint32_t>(a.integer(2, 0)));
    });
    r.field("currentFPS", &FPSCounter::currentFPS);
    r.property("memoryMegas", &FPSCounter::get_memoryMegas);
    r.field("times", &FPSCounter::times);
    r.field("deltaTimeout", &FPSCounter::deltaTimeout);
    r.functionField("updateText", &FPSCounter::updateText);
    r.method("__enterFrame", &FPSCounter::__enterFrame);
}
