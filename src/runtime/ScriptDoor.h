#pragma once

#include <new>
#include <optional>
#include <stdexcept>
#include <string>

#include "runtime/Error.h"
#include "runtime/RunningScript.h"
#include "runtime/ScriptBudget.h"
#include "runtime/ScriptHost.h"
#include "runtime/ScriptMemory.h"
#include "runtime/ScriptNesting.h"

namespace rt {

// The one way the game calls into a script: a hook by name, a function value a script handed it
// (a listener, a callback, a field holding a function), or work a script started (a tween, a
// timer).
//
// - The script has ended: nothing runs.
// - A call of the same script runs below (the script called the game, which calls it back): the
//   work runs as part of that call, nested as the script's own calls are, and what it raises goes
//   back to the script's own code.
// - Else the work is an entry into the script: one level of script nesting (ScriptNesting), with
//   the script as the running one, under the time budget (ScriptBudget), and whatever it raises (a script error, the time budget's, an
//   allocation failure) is put on the script's log and the console and stays there: the caller
//   goes on as if the call returned nothing.
// A call with no script behind it (an empty life) runs as it is, raising what it raises.
class ScriptDoor {
public:
    ScriptDoor() = delete;

    // Whether the work ran to its end. `what` names the script's function (a name that outlives
    // the call; null when it has none).
    template <class F>
    static bool enter(const ScriptHost::Life& life, F&& work, const char* what = nullptr) {
        ScriptHost* host = life ? *life : nullptr;
        if (life && !host) return false;
        if (!host || RunningScript::isRunning(*host)) {
            // A script's code the engine's own work calls makes what is the script's.
            const ScriptMemory::MadeAs scriptsOwn(ScriptMemory::Owner::Script);
            work();
            return true;
        }
        // Held for the call: the script may let itself go while it runs.
        const Ref<Object> held(dynamic_cast<Object*>(host));
        const std::optional<Error> failure = attempt([&] {
            const Inside inside(held, *host, what);
            work();
        });
        if (!failure) return true;
        report(*host, *failure);
        return false;
    }

    // A hook the game calls by name (`what`) in the script `host`, `work` making the call: always
    // an entry of its own (one level of nesting, the running script, the time budget), also below
    // a call of the same script, and whatever it raises goes to `failed`, where the host reports it
    // at its own place; the caller goes on. Nothing runs once the script has ended.
    template <class F, class G>
    static bool hook(ScriptHost& host, const char* what, F&& work, G&& failed) {
        if (host.ended()) return false;
        // Held for the call: the script may let itself go while it runs.
        const Ref<Object> held(dynamic_cast<Object*>(&host));
        const std::optional<Error> failure = attempt([&] {
            const Inside inside(held, host, what);
            work();
        });
        if (!failure) return true;
        failed(*failure);
        return false;
    }

    // The same for work started by `script` (RunningScript::current when it was made): a script
    // object that is no ScriptHost, or none, has nothing behind it.
    template <class F>
    static bool enterFor(const Ref<Object>& script, F&& work) {
        auto* host = dynamic_cast<ScriptHost*>(script.get());
        return enter(host ? host->life() : ScriptHost::Life(), work);
    }

    // A call into the script `host` (the object `script`), of its function `what`, for as long as
    // this lives: the running script, one level of nesting and the time budget. For hosts that
    // run their hooks and report their failures themselves, inside `attempt`.
    class Inside {
    public:
        Inside(const Ref<Object>& script, ScriptHost& host, const char* what = nullptr)
            : running_(script, &host), call_(host.life(), what) {}

    private:
        ScriptMemory::MadeAs scriptsOwn_{ScriptMemory::Owner::Script};
        RunningScript running_;
        ScriptNesting::Level level_;
        ScriptBudget::Call call_;
    };

    // Runs `work` and gives back what it raised of the failures a script call can end with, as
    // the script error it stands for; nothing when it ran to its end.
    template <class F>
    static std::optional<Error> attempt(F&& work) {
        try {
            work();
            return std::nullopt;
        } catch (const Error& failure) {
            return failure;
        } catch (const std::bad_alloc&) {
            return outOfMemory();
        } catch (const std::length_error&) {
            return outOfMemory();
        }
    }

    // The console line of a function of an ended script that the game called: once per function.
    static void tellLetGo(const std::string& function);

private:
    static Error outOfMemory();
    // A log that itself fails is left out: the call ends either way.
    static void report(ScriptHost& host, const Error& failure) noexcept;
};

}  // namespace rt
