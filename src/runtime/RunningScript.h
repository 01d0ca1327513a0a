#pragma once

#include "runtime/Ref.h"
#include "runtime/ScriptHost.h"

namespace rt {

// The script the engine runs on behalf of now, on this thread, for as long as this lives. The
// door into scripts (ScriptDoor) sets it around each call from the game into a script; deferred
// work remembers the one that made it (`current`) and runs under it later through the door, so
// that a failure of that work is the script's own and stops only that work, while one outside
// any script still propagates.
class RunningScript {
public:
    // `host` is the script object's ScriptHost side, when it has one.
    RunningScript(Ref<Object> script, ScriptHost* host);
    explicit RunningScript(Ref<Object> script);
    ~RunningScript();
    RunningScript(const RunningScript&) = delete;
    RunningScript& operator=(const RunningScript&) = delete;

    // Null outside any script (or in one that is no ScriptHost).
    static Ref<Object> current();
    static ScriptHost* currentHost();
    // Whether a call into the script runs now on this thread, below the caller.
    static bool isRunning(const ScriptHost& host);
};

}  // namespace rt
