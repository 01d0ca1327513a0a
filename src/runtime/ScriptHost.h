#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Error.h"
#include "runtime/ScriptLoadShare.h"

namespace rt {

// A script as the host of the work it hands the game: function values, listeners, tweens, timers
// and callbacks that run later, outside any call into the script. What it hands out holds the
// host's life rather than the host, so it neither keeps the script alive nor runs once the script
// has ended (ScriptDoor).
//
// A script made while another runs (an interpreter or a Lua state a script made by name, or one
// the game started on a script's request) belongs to the script that made it: its life ends with
// its maker's, so none of its code outlives the maker. A script the game starts of its own and
// takes into its script lists is the game's (`adoptedByGame`) and ends when the game ends it.
class ScriptHost {
public:
    // Empty once the script has ended.
    using Life = std::shared_ptr<ScriptHost*>;

    ScriptHost(const ScriptHost&) = delete;
    ScriptHost& operator=(const ScriptHost&) = delete;

    const Life& life() const noexcept { return life_; }

    // The mark the script leaves on what it makes and changes for the game to work on later
    // (MadeBy): its life, and whether it was stopped (`halt`), which stops the game's work on what
    // it made too.
    struct Mark {
        Life life;
        std::atomic<bool> stopped = false;
    };
    const std::shared_ptr<Mark>& mark() const noexcept { return mark_; }
    bool ended() const noexcept { return !*life_; }
    // The script has ended (stopped, destroyed): nothing it handed out runs from now on, nor does
    // anything of the scripts it made, and what it set running on threads of its own ends.
    void endLife() noexcept;

    // Work a script set running on threads of its own (a thread pool it made), which ends with
    // the script wherever the game holds it. Ending joins no script code.
    class Ending {
    public:
        virtual void scriptEnded() noexcept = 0;

    protected:
        ~Ending() = default;
    };
    // `work` ends as this script ends, at once when it has ended. Held weakly: work gone before
    // is passed over.
    void endsWithIt(std::weak_ptr<Ending> work);

    // The game takes the script into its own script lists. Started by the game of its own, it is
    // the game's from now on and no longer ends with the script that made it; started on a
    // script's request (while that script runs), it stays that script's, ending with it whatever
    // list it is in or taken out of.
    void adoptedByGame() noexcept;
    // The script this one belongs to: the one that made it, and so on up to one of the game's;
    // itself when it is the game's.
    const ScriptHost& owner() const noexcept;

    // Stops the script for good, once: nothing it handed out runs, the game calls none of its
    // functions again while it lives, nor updates or draws what it made (MadeBy), and its log and
    // the console say it stopped and `why`.
    void halt(const std::string& why) noexcept {
        if (ended()) return;
        markStopped();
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

    // Made by the script running now, if any (RunningScript).
    ScriptHost();
    ~ScriptHost();

private:
    friend class ScriptLoad;
    using Held = std::weak_ptr<ScriptHost*>;

    // Marks this script and those it made as stopped (Mark::stopped).
    void markStopped() noexcept;

    Life life_;
    std::shared_ptr<Mark> mark_;
    Held maker_;
    // The lives of the scripts this one made and that are still its own.
    std::vector<Held> made_;
    std::vector<std::weak_ptr<Ending>> endings_;
    ScriptLoadShare load_;
};

}  // namespace rt
