#pragma once

#include "runtime/ScriptHost.h"

namespace rt {

// What the scripts cost the game's frames: their calls, however many and short, summed, and the
// game's work on what they set going or changed (a text's picture rebuilt, the sprites and tweens
// they made or drove updated and drawn: MadeBy, Working). A call under the time budget can still
// hold the game when it comes often, and a script can hold it with work it set going once. A frame
// is slow when it takes longer than three of the frames the player chose (the game says which:
// never a rate a script sets) and longer than kSlowFrameMs (a twentieth of a second): under a
// playable rate. When the
// slow frames of the last kSpanMs took kHeldMs or more, however they were spread (every frame at
// ten a second, or a freeze of seconds every ten), and the scripts' share took most of them, the
// scripts that took it are stopped together (ScriptHost::halt), with the game's work on what they
// made: the heaviest first, until what the others take would be under a quarter
// of the game's time without them. Each one's log says how much it took, and its slowest call.
// Frames held by something else (a dialog, a window dragged, a slow machine) stop no script.
//
// kHeldMs is more than the time budget: one call alone, however long, stops no script here. Times
// are the budget's clock's (ScriptBudget::nowMs), counted on the thread that runs the frames, where
// the time goes to one account at a time: the game's or a script's. The sums are kept per second,
// in room of fixed size.
class ScriptLoad {
public:
    ScriptLoad() = delete;

    static constexpr double kSpanMs = ScriptLoadShare::kSeconds * 1000.0;
    static constexpr double kHeldMs = 8000;
    static constexpr double kSlowFrameMs = 50;

    // Work the game does on this thread for `host` (an empty or ended life: the game's own work)
    // for as long as this lives: its time counts as the script's. Cheap when the time goes to that
    // account already: work on many objects of one script switches once. Once it ends, the time
    // goes on to the same account until the next switch or settle.
    // The host's life outlives the work.
    class Working {
    public:
        explicit Working(const ScriptHost::Life& host) noexcept : outer_(begin(host)) {}
        ~Working() { end(outer_); }
        Working(const Working&) = delete;
        Working& operator=(const Working&) = delete;

    private:
        const ScriptHost::Life* outer_;
    };
    // The Workings that ended are over: the time goes from now to the work around them. A loop
    // over many objects' work settles as it ends. `nowMs`: the clock read just now, or negative
    // to read it if the account changes.
    static void settle(double nowMs = -1) noexcept;
    // Settles as it goes: at the end of a loop over many objects' work, however it ends.
    struct Settling {
        Settling() = default;
        Settling(const Settling&) = delete;
        Settling& operator=(const Settling&) = delete;
        ~Settling() { settle(); }
    };
    // Working's two ends: begin gives what end takes.
    static const ScriptHost::Life* begin(const ScriptHost::Life& host, double nowMs = -1) noexcept;
    static void end(const ScriptHost::Life* outer) noexcept;

    // An outermost call into `host`'s function `what` took `ms`, of the time its Working counted.
    static void add(const ScriptHost::Life& host, const char* what, double ms);
    // What `host`'s outermost calls took so far in the frame running, on the thread that runs
    // the frames; 0 elsewhere. The time budget of its next call counts it as spent.
    static double callsInFrame(const ScriptHost::Life& host) noexcept;
    // A frame of the game begins: the time since the last one is a frame's, one of `aimedMs`.
    static void frameBegins(double aimedMs);

    // How many frames began so far, on the thread that runs them (it wraps around).
    static uint32_t frame() noexcept { return frame_; }
    // Whether this thread runs the frames, where the time is counted.
    static bool onFrameThread() noexcept;

private:
    friend class ScriptHost;
    static void enlist(ScriptLoadShare& share, ScriptHost& host) noexcept;
    static void delist(ScriptLoadShare& share) noexcept;
    // Drops the sums of the frames so far, the game's and the scripts' (under the shares' lock).
    static void forget();
    // The time since the last switch is the account's that had it; from `nowMs` it is `host`'s.
    static void switchTo(const ScriptHost::Life& host, double nowMs) noexcept;

    static inline uint32_t frame_ = 0;
};

}  // namespace rt
