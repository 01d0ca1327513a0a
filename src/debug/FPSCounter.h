#pragma once

#include <cstdint>

#include "platform/text/TextField.h"
#include "runtime/Array.h"
#include "runtime/Reflect.h"

// The frames-per-second and memory overlay, a text field above the game. Each frame it stamps
// the time; once at least 50 ms have been summed since the last refresh it counts the stamps of
// the last second (at most the update frame rate) and rebuilds its text through `updateText`,
// which scripts may replace.
class FPSCounter : public platform::TextField {
    RT_CLASS(FPSCounter);

public:
    explicit FPSCounter(double x = 10, double y = 10, uint32_t color = 0x000000);

    int32_t currentFPS = 0;
    rt::Ref<rt::Array> times;
    double deltaTimeout = 0.0;
    rt::Value updateText;

    // The bytes held by the program's heap allocations.
    double get_memoryMegas() const;
    // The per-frame hook, given the milliseconds since the previous frame.
    void __enterFrame(int32_t deltaTime);

private:
    void builtInUpdateText();

    int32_t lastTimer_ = 0;
};
