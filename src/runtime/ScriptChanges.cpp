#include "runtime/ScriptChanges.h"

#include <thread>

#include "runtime/MadeBy.h"

namespace rt {
namespace {

// The thread the watcher lives on, the only one that tells it of classes built.
std::atomic<std::thread::id> watchingThread;

}  // namespace

void ScriptChanges::watch(Watcher* watcher) {
    watcher_ = watcher;
    hearEntries(false);
    watchingThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
    classesTold_.store(kNoneTold, std::memory_order_relaxed);
}

void ScriptChanges::tellClassesBuilt() noexcept {
    if (std::this_thread::get_id() != watchingThread.load(std::memory_order_relaxed)) return;
    // Counted first: a class built while the watcher looks is told next time.
    const size_t count = ClassesBuilt::count();
    if (watcher_->classesBuilt()) classesTold_.store(count, std::memory_order_relaxed);
}

bool ScriptChanges::telling() noexcept {
    // Other threads' writes (a loader's) are no call's of the watching thread.
    return !unheard_ && watcher_ && std::this_thread::get_id() == watchingThread.load(std::memory_order_relaxed);
}

void ScriptChanges::tellEntriesWriting(Object& container) noexcept {
    if (telling()) watcher_->entriesWriting(container);
}

void ScriptChanges::tellMembersWriting(Object& object) noexcept {
    if (telling()) watcher_->membersWriting(object);
}

void ScriptChanges::stateChanging(Object& holder, uint64_t& toldIn) noexcept {
    // An object no reference owns (a scratch drawing on the stack, one still being made) is no
    // place a script reaches, and the record may hold no reference to it.
    const uint64_t act = acts_.load(std::memory_order_relaxed);
    if (toldIn == act || !holder.deletedByLastReference() || !heard(&holder, false)) return;
    if (std::this_thread::get_id() != watchingThread.load(std::memory_order_relaxed)) return;
    const ScriptMemory::MadeAs enginesOwn(ScriptMemory::Owner::Engine);
    toldIn = watcher_->stateChanging(holder) ? act : 0;
}

void ScriptChanges::Change::noteCause(Object& holder) noexcept {
    if (MadeBy* record = ScriptMemory::charging() ? holder.madeByRecord() : nullptr) record->changed();
}

void ScriptChanges::Change::begin(Object& holder, const Member* field, bool throughSetter) {
    // Only the watching thread's script acts are told: the watcher is no thread's but its own.
    if (std::this_thread::get_id() != watchingThread.load(std::memory_order_relaxed)) return;
    // What the watcher reads and keeps of the holder is the engine's (a part its getter makes).
    const ScriptMemory::MadeAs enginesOwn(ScriptMemory::Owner::Engine);
    watcher_->before(holder, field, throughSetter);
    told_ = watcher_;
    actMoved();
}

void ScriptChanges::Change::beginEntry(Object& container, const Value& key) {
    if (std::this_thread::get_id() != watchingThread.load(std::memory_order_relaxed)) return;
    const ScriptMemory::MadeAs enginesOwn(ScriptMemory::Owner::Engine);
    watcher_->beforeEntry(container, key);
    told_ = watcher_;
    actMoved();
}

}  // namespace rt
