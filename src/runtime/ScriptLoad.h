#pragma once

#include <string>

#include "runtime/ScriptHost.h"

namespace rt {

// What the scripts' calls cost the game's frames. A call under the time budget can still hold
// the game when it comes often. Over the frames of the last kSpanMs or more, when frames each
// longer than kSlowFrameMs took most of that time and the scripts' calls took most of it too,
// however the slow frames were spread, the scripts that took it are stopped together
// (ScriptHost::halt): the heaviest first, until what the others take would be under a quarter of
// the game's time without them. Each one's log says how much it took, its slowest function
// named. Frames held by something else (a dialog, a window dragged) stop no script. Times are the
// budget's clock's (ScriptBudget::nowMs).
//
// The span is twice the default budget: one call alone, however long, stops no script here.
class ScriptLoad {
public:
    ScriptLoad() = delete;

    static constexpr double kSpanMs = 10000;
    static constexpr double kSlowFrameMs = 100;

    // An outermost call into `host`'s function `what` took `ms`.
    static void add(const ScriptHost::Life& host, const char* what, double ms);
    // A frame of the game begins: the time since the last one is a frame's.
    static void frameBegins();
};

}  // namespace rt
