#pragma once

#include <cstdint>
#include <functional>
#include <string>

#if defined(_M_X64)
#include <intrin.h>
#endif

#include "runtime/ScriptHost.h"

namespace rt {

// How long one call from the game into a script may run, whatever runs inside it: calls nested
// into either language, interpreters made by name, library and game functions. The outermost
// call on a thread starts the time; every call inside it shares that time and cannot start it
// again. The calls of one script in one frame of the game share it too, however many and short
// (ScriptLoad::callsInFrame): a frame that enters a script without end (a listener or a tween that
// starts one more each time) is ended as one call would be. Both interpreters look at it often (every few thousand steps, after every native call,
// within long library calls) and, once it is spent, raise `message(seconds)` at every step until
// the outermost call has returned, so a script's own catch cannot keep it running. The script
// that was running when the time ran out is then stopped (ScriptHost::halt).
//
// The time is read from `clock` (milliseconds, never decreasing) when one is set, else from the
// machine's monotonic clock; tests set a clock of their own.
class ScriptBudget {
public:
    ScriptBudget() = delete;

    static inline double seconds = 5;
    static inline std::function<double()> clock;

    // The error of a call that ran longer than `limit` seconds: "Script call took too long (more
    // than 5 s)".
    static std::string message(double limit);
    static double nowMs();

    // One call into a script for as long as this lives, on this thread: of the script `host`
    // (none for code with no script behind it; the life outlives the call), into its function
    // `what` (a name that outlives the call; null when it has none).
    class Call {
    public:
        Call(const ScriptHost::Life& host, const char* what) noexcept;
        // The life is held by reference: one made for the call would be gone before it.
        Call(ScriptHost::Life&&, const char*) = delete;
        ~Call();
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;

    private:
        friend class ScriptBudget;
        const ScriptHost::Life& host_;
        const char* what_;
        Call* outer_;
        double startMs_ = 0;
        // Of the outermost call: whether the thread's work was charged before, and the work
        // whose time the call's interrupts (ScriptLoad::begin).
        bool wasCharging_ = false;
        const ScriptHost::Life* outerWork_ = nullptr;
    };

    // Whether a call into a script runs now on this thread.
    static bool running() noexcept;
    // How many outermost calls into scripts began on this thread so far.
    static uint64_t callsBegun() noexcept;
    // Whether the running call's time is spent, reading the clock; false outside calls. Once
    // spent it stays so until the outermost call returns.
    static bool overdue();
    // overdue() after a piece of native work, which may have taken long: the machine's clock is
    // read only once the processor's cycle counter has moved by some hundred microseconds since
    // it was last read here, so work of any length is caught as it ends and a run of quick calls
    // does not read the clock at each; a clock of the tests' is read every time. Until then the
    // look is a reading of the counter where it is called.
    static bool overdueAfterWork() {
        if (cycles() < quietUntil) [[likely]] return false;
        return overdueReadingTheClock();
    }
    // The same without reading the clock.
    static bool spent() noexcept;
    // Raises the budget's error when the running call's time is spent.
    static void check();

    // The processor's cycle counter, where one can be read without the kernel; else 0, which has
    // every piece of work read the clock.
    static uint64_t cycles() noexcept {
#if defined(__x86_64__) || defined(__i386__)
        return __builtin_ia32_rdtsc();
#elif defined(_M_X64)
        return __rdtsc();
#elif defined(__aarch64__) && !defined(_MSC_VER)
        uint64_t ticks;
        asm volatile("mrs %0, cntvct_el0" : "=r"(ticks));
        return ticks;
#else
        return 0;
#endif
    }

private:
    static bool overdueReadingTheClock();
    // The cycle counter's value before which work on this thread needs no reading of the clock:
    // set past a reading that found the running call's time not spent, when the machine's clock
    // is read; 0 (every look reads) when a call begins or its time is spent.
    static inline constinit thread_local uint64_t quietUntil = 0;
};

}  // namespace rt
