#include "runtime/ScriptChanges.h"

#include <thread>
#include <unordered_set>

#include "runtime/MadeBy.h"

namespace rt {
namespace {

// The thread the watcher lives on, the only one that tells it of classes built.
std::atomic<std::thread::id> watchingThread;

std::unordered_set<const Object*>& watchedSet() {
    static auto* set = new std::unordered_set<const Object*>();  // lives as long as the program
    return *set;
}

}  // namespace

void ScriptChanges::watch(Watcher* watcher, const std::vector<const Object*>& watched) {
    watcher_ = watcher;
    watchingThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
    classesTold_.store(kNoneTold, std::memory_order_relaxed);
    marks_.fill(0);
    watchedSet().clear();
    watchAlso(watched);
}

void ScriptChanges::watchAlso(const std::vector<const Object*>& watched) {
    std::unordered_set<const Object*>& set = watchedSet();
    for (const Object* object : watched) {
        set.insert(object);
        const uintptr_t bit = (reinterpret_cast<uintptr_t>(object) >> 4) % kMarks;
        marks_[bit / 64] |= uint64_t(1) << (bit % 64);
    }
}

void ScriptChanges::tellClassesBuilt() noexcept {
    if (std::this_thread::get_id() != watchingThread.load(std::memory_order_relaxed)) return;
    // Counted first: a class built while the watcher looks is told next time.
    const size_t count = ClassesBuilt::count();
    if (watcher_->classesBuilt()) classesTold_.store(count, std::memory_order_relaxed);
}

bool ScriptChanges::watched(const Object* holder) noexcept { return watchedSet().count(holder) != 0; }

void ScriptChanges::Change::noteCause(Object& holder) noexcept {
    if (MadeBy* record = ScriptMemory::charging() ? holder.madeByRecord() : nullptr) record->changed();
}

void ScriptChanges::Change::begin(Object& holder, const Member* field, bool throughSetter) {
    watcher_->before(holder, field, throughSetter);
    told_ = watcher_;
}

}  // namespace rt
