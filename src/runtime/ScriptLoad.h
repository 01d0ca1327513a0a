#pragma once

#include <string>

#include "runtime/ScriptHost.h"

namespace rt {

// What the scripts' calls cost the game's frames. A call under the time budget can still hold
// the game when it comes every frame: once the frames have each taken longer than kSlowFrameMs
// for kSlowSpanMs in a row, with the scripts' calls taking most of that time, the script whose
// calls took the most of it is stopped (ScriptHost::halt), its slowest function named; if the
// frames stay slow, the next one after another span. Times are the budget's clock's
// (ScriptBudget::nowMs).
class ScriptLoad {
public:
    ScriptLoad() = delete;

    static constexpr double kSlowFrameMs = 1000;
    static constexpr double kSlowSpanMs = 10000;

    // An outermost call into `host`'s function `what` took `ms`.
    static void add(const ScriptHost::Life& host, const char* what, double ms);
    // A frame of the game begins: the time since the last one is a frame's.
    static void frameBegins();
};

}  // namespace rt
