#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "runtime/ScriptHost.h"
#include "runtime/ScriptLoad.h"

namespace rt {

namespace detail {
// A number drawn anew on a thread whenever whom a change made there is for may differ: as a
// script's call or errand begins or ends there, and as a frame begins (MadeBy::changed).
extern constinit thread_local uint64_t causeStamp;
}  // namespace detail

// Whom the work the game does on an object frame after frame is for (its update and draw, its
// picture rebuilt): the script that made it, and the one that changed it last (a field it wrote by
// name, a method it called: ScriptChanges::Change). The work's time is the account of the script
// whose change since the last frame made it necessary, else of its maker (`work`,
// ScriptLoad::Working); what it builds is the maker's (ScriptErrand). Once the maker was stopped
// (ScriptHost::halt) the game works on the object no more. Empty for what the game made itself
// and no script changed.
class MadeBy {
public:
    // By the script whose call or errand runs now on this thread, if any.
    MadeBy() noexcept;
    MadeBy(const MadeBy&) = delete;
    MadeBy& operator=(const MadeBy&) = delete;

    // Made anew (a spare taken again): by the script whose call or errand runs now, changed by none.
    void renew() noexcept;
    // The script whose call runs now changed the object. Noted on the thread that runs the
    // frames, where the work is timed: once for a script's call in a frame, so that the writes
    // of a loop after the first cost a comparison.
    void changed() noexcept {
        if (notedAt_ != detail::causeStamp) [[unlikely]] noteChange();
    }
    // Whom a change made on this thread from now on is for may differ from before.
    static void causeMayDiffer() noexcept;

    // The maker's life; empty for the game's own.
    const ScriptHost::Life& maker() const noexcept { return mark_ ? mark_->life : kGame; }
    // Whether the maker was stopped: the game works on the object no more.
    bool stopped() const noexcept { return mark_ && mark_->stopped.load(std::memory_order_relaxed); }

    // Runs `f`, the game's work on the object, on the account of the script that changed it in
    // this frame or the last, else on its maker's; nothing once the maker was stopped. Whether it
    // ran.
    template <class F>
    bool work(F&& f) const {
        if (stopped()) return false;
        if (!changedLately()) {
            const ScriptLoad::Working working(maker());
            f();
            return true;
        }
        // Held: the work may run a script that changes the object again.
        const std::shared_ptr<const ScriptHost::Mark> cause = changedBy_;
        const ScriptLoad::Working working(cause->life);
        f();
        return true;
    }

private:
    void noteChange() noexcept;
    bool changedLately() const noexcept { return changedBy_ && ScriptLoad::frame() - changedIn_ <= 1; }

    static inline const ScriptHost::Life kGame;
    std::shared_ptr<const ScriptHost::Mark> mark_;
    std::shared_ptr<const ScriptHost::Mark> changedBy_;
    uint32_t changedIn_ = 0;
    // The cause stamp the last change was noted at (0: none, the stamp of a thread where no
    // script ever ran, where a change notes nothing).
    uint64_t notedAt_ = 0;
};

}  // namespace rt
