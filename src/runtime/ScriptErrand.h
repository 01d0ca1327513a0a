#pragma once

#include <optional>
#include <stop_token>

#include "runtime/ScriptDoor.h"
#include "runtime/ScriptHost.h"
#include "runtime/ScriptLoad.h"

namespace rt {

// Work the game does for a script outside the script's calls, on any thread: a sound a loader's
// thread reads for it, the picture of a text it made. For as long as an errand lives, what the
// work makes or grows is charged to the scripts' memory and refused past its bound as in a call
// (ScriptMemory::charging), and on the thread that runs the frames its time is the script's
// (ScriptLoad::Working). An errand for no script, or for one that has ended, is the game's own
// work. An errand may carry a stop, requested as its script ends: long work looks at it between
// blocks (a sound's decoding) and gives nothing once it is requested.
class ScriptErrand {
public:
    // The host's life outlives the errand.
    explicit ScriptErrand(const ScriptHost::Life& host, std::stop_token stop = {}) noexcept;
    ~ScriptErrand();
    ScriptErrand(const ScriptErrand&) = delete;
    ScriptErrand& operator=(const ScriptErrand&) = delete;

    // The script whose call or errand runs now on this thread, the innermost; null for none.
    static ScriptHost* currentHost() noexcept;
    // Its life; empty for none.
    static ScriptHost::Life current() noexcept;
    // The stop of the innermost errand for a script on this thread; one never requested for none.
    static std::stop_token stop() noexcept;
    static bool stopRequested() noexcept { return stop().stop_requested(); }

    // Runs `work` as an errand for `host`, on the thread that runs the frames. What it raises of
    // the failures a script call can end with (the memory bound's error, an allocation failure)
    // goes on the script's log and gives false. For no script the work is the game's own, and
    // raises what it raises.
    template <class F>
    static bool run(const ScriptHost::Life& host, F&& work) {
        if (!host || !*host) {
            work();
            return true;
        }
        const std::optional<Error> failure = ScriptDoor::attempt([&] {
            const ScriptErrand errand(host);
            work();
        });
        if (!failure) return true;
        report(host, *failure);
        return false;
    }
    // Puts a failure of work done for `host` on its log and the console, while it runs. Main
    // thread.
    static void report(const ScriptHost::Life& host, const Error& failure) noexcept;

private:
    ScriptLoad::Working working_;
    ScriptHost* host_;
    std::stop_token stop_;
    const ScriptErrand* outer_;
    bool wasCharging_;
    bool wasEnginesOwn_;
};

}  // namespace rt
