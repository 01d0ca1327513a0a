#pragma once

#include <atomic>
#include <memory>

#include "runtime/ScriptHost.h"

namespace rt {

// The script an object was made by, for the work the game does on the object later, frame after
// frame (its update and draw, its picture rebuilt): that work is the script's
// (ScriptLoad::Working, ScriptErrand), and it stops once the script was stopped for holding the
// game's frames. Empty for what the game made itself.
class MadeBy {
public:
    // The script whose call or errand runs now on this thread, if any.
    MadeBy() noexcept;

    // The script's life; empty for the game's own.
    const ScriptHost::Life& life() const noexcept { return mark_ ? mark_->life : kGame; }
    // Whether the script was stopped for holding the frames: the game works on the object no more.
    bool stopped() const noexcept { return mark_ && mark_->stoppedForFrames.load(std::memory_order_relaxed); }

private:
    static inline const ScriptHost::Life kGame;
    std::shared_ptr<const ScriptHost::Mark> mark_;
};

}  // namespace rt
