#include "runtime/ScriptWork.h"

#include "runtime/ScriptBudget.h"
#include "runtime/ScriptMemory.h"

namespace rt {

bool ScriptWork::due(size_t units) noexcept {
    if ((done_ += units) < kUnits) return false;
    done_ = 0;
    if (!ScriptMemory::charging()) return false;
    try {
        return ScriptBudget::overdue() || ScriptMemory::overdrawn();
    } catch (...) {
        // Memory for the budget's own records: the work ends, and `look` says why.
        return true;
    }
}

void ScriptWork::look(size_t built) {
    ScriptBudget::check();
    if (built) ScriptMemory::checkRoom(built);
    else ScriptMemory::checkHeld();
}

ScriptWork& ScriptWork::repeated() noexcept {
    thread_local ScriptWork work;
    return work;
}

}  // namespace rt
