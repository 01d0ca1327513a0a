#pragma once

#include <atomic>
#include <cstdint>

namespace rt {

// A bound on what scripts start that goes on running by itself (threads, sounds playing): at most
// `limit` of a kind started during script calls live at once, on every thread. One more started
// during a call is refused before it starts, with the script error "Scripts started too many
// threads (more than 64 at once)", once what the running script dropped has been collected.
// What starts outside script calls is the game's and counts nothing.
class ScriptStarts {
public:
    constexpr ScriptStarts(const char* what, int32_t limit) : limit(limit), what_(what) {}
    ScriptStarts(const ScriptStarts&) = delete;
    ScriptStarts& operator=(const ScriptStarts&) = delete;

    static ScriptStarts threads;
    static ScriptStarts sounds;

    std::atomic<int32_t> limit;
    int32_t live() const noexcept { return live_.load(std::memory_order_relaxed); }
    // During a script call, raises the error when `n` more would take the live count past the
    // limit; takes nothing.
    void checkRoom(int32_t n) const;

    // The share of one started thing (or `n`, a pool's threads), held while it runs.
    class Share {
    public:
        Share() = default;
        ~Share() { giveBack(); }
        Share(const Share&) = delete;
        Share& operator=(const Share&) = delete;

        // During a script call, takes `n` of `starts`, raising its error past the limit.
        void take(ScriptStarts& starts, int32_t n = 1);
        // Takes `n` of `starts` without a limit, in a call or not: what already runs for scripts.
        void count(ScriptStarts& starts, int32_t n) noexcept;
        // What it ran has ended. Once, from any thread, however many call it.
        void giveBack() noexcept;

    private:
        std::atomic<ScriptStarts*> starts_{nullptr};
        int32_t n_ = 0;
    };

private:
    // Past the limit, once (`collected` false): what the running script dropped may still hold
    // some of it until its next collection (a pool in a list that holds itself), so the thread's
    // collector runs first. Whether it ran.
    static bool letGoOfDropped(bool collected);

    const char* what_;
    std::atomic<int32_t> live_{0};
};

}  // namespace rt
