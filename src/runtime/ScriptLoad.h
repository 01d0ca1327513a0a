#pragma once

#include "runtime/ScriptHost.h"

namespace rt {

// What the scripts cost the game's frames. A call under the time budget can still hold the game
// when it comes often. A frame is slow when it takes longer than three of the frames the game
// aims for and longer than kSlowFrameMs (a twentieth of a second): under a playable rate. When the
// slow frames of the last kSpanMs took kHeldMs or more, however they were spread (every frame at
// ten a second, or a freeze of seconds every ten), and the scripts' work took most of them, the
// scripts that took it are stopped together (ScriptHost::halt): the heaviest first, until what
// the others take would be under a quarter of the slow time left. Each one's log says how much it
// took, its slowest call named. Frames held by something else (a dialog, a window dragged, a slow
// machine) stop no script.
//
// kHeldMs is more than the time budget: one call alone, however long, stops no script here. Times
// are the budget's clock's (ScriptBudget::nowMs), counted on the thread that runs the frames; the
// sums are kept per second, in room of fixed size.
class ScriptLoad {
public:
    ScriptLoad() = delete;

    static constexpr double kSpanMs = ScriptLoadShare::kSeconds * 1000.0;
    static constexpr double kHeldMs = 8000;
    static constexpr double kSlowFrameMs = 50;

    // An outermost call into `host`'s function `what` took `ms`.
    static void add(const ScriptHost::Life& host, const char* what, double ms);
    // A frame of the game begins: the time since the last one is a frame's, one of `aimedMs`.
    static void frameBegins(double aimedMs);

private:
    friend class ScriptHost;
    static void enlist(ScriptLoadShare& share, ScriptHost& host) noexcept;
    static void delist(ScriptLoadShare& share) noexcept;
    // Drops the sums of the frames so far, the game's and the scripts' (under the shares' lock).
    static void forget();
};

}  // namespace rt
