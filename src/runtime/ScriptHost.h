#pragma once

#include <memory>
#include <string>

#include "runtime/Error.h"

namespace rt {

// A script as the host of the work it hands the game: function values, listeners, tweens, timers
// and callbacks that run later, outside any call into the script. What it hands out holds the
// host's life rather than the host, so it neither keeps the script alive nor runs once the script
// has ended (ScriptDoor).
class ScriptHost {
public:
    // Empty once the script has ended.
    using Life = std::shared_ptr<ScriptHost*>;

    ScriptHost(const ScriptHost&) = delete;
    ScriptHost& operator=(const ScriptHost&) = delete;

    const Life& life() const noexcept { return life_; }
    bool ended() const noexcept { return !*life_; }
    // The script has ended (stopped, destroyed): nothing it handed out runs from now on.
    void endLife() noexcept { *life_ = nullptr; }

    // Stops the script for good, once: nothing it handed out runs, the game calls none of its
    // functions again while it lives, and its log and the console say it stopped and `why`.
    void halt(const std::string& why) noexcept {
        if (ended()) return;
        endLife();
        try {
            halted(why);
        } catch (...) {
        }
    }

    // Puts a failure of a call into the script, or of work it started, on the script's log and
    // the console, with the script's name.
    virtual void reportLaterFailure(const Error& failure) = 0;
    // The script's name in console lines.
    virtual std::string hostName() const = 0;

protected:
    // What stopping means for the script beyond its life's end: the line on its log and the
    // console, and no more calls of its functions by name.
    virtual void halted(const std::string& why) = 0;

    ScriptHost() : life_(std::make_shared<ScriptHost*>(this)) {}
    ~ScriptHost() { endLife(); }

private:
    Life life_;
};

}  // namespace rt
