#pragma once

#include "runtime/Error.h"
#include "runtime/Ref.h"

namespace rt {

// A script as the host of work it starts: tweens, timers and callbacks that run later, outside
// any call into the script, report their failures through it.
class ScriptHost {
public:
    // Puts the failure on the script's log, with the script's name.
    virtual void reportLaterFailure(const Error& failure) = 0;

protected:
    ~ScriptHost() = default;
};

// The script the engine runs on behalf of now, on this thread, for as long as this lives. The
// script bridges set it around each call into a script; deferred work remembers the one that made
// it (`current`) and runs `guarded` under it later, so that a failure of that work is the
// script's own and stops only that work, while one outside any script still propagates.
class RunningScript {
public:
    explicit RunningScript(Ref<Object> script);
    ~RunningScript();
    RunningScript(const RunningScript&) = delete;
    RunningScript& operator=(const RunningScript&) = delete;

    // Null outside any script (or in one that is no ScriptHost).
    static Ref<Object> current();

    // Runs `work` with `script` as the running script. With a script, a script error from the
    // work is reported on its log and false returned (the caller stops the work); without one,
    // the error propagates.
    template <class F>
    static bool guarded(Ref<Object> script, F&& work) {
        if (!script) {
            work();
            return true;
        }
        try {
            RunningScript running(script);
            work();
            return true;
        } catch (const Error& failure) {
            report(*script, failure);
            return false;
        }
    }

private:
    // A log that itself fails is left out: the work is stopped either way.
    static void report(Object& script, const Error& failure);
};

}  // namespace rt
