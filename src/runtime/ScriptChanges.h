#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "runtime/ClassesBuilt.h"
#include "runtime/Object.h"

namespace rt {

struct Member;

// What a script changes by name of what the game watches: a field it writes, a method it calls,
// a list it changes through the list's own methods or at an index, while a call into a script
// runs. The engine watches what holds its global state (the statics of every class, OrbG's parts
// and their lists) so that what a song's scripts changed of it is given back when they end.
class ScriptChanges {
public:
    class Watcher {
    public:
        // Before a change of `holder`'s place `field` (null: of any of its places, as a method's
        // call or a list's change may make; `throughSetter`: a write that runs the field's
        // setter) by the script running now, and after it, whether it returned or raised.
        virtual void before(Object& holder, const Member* field, bool throughSetter) = 0;
        virtual void after() noexcept = 0;
        // Classes whose members were built since it was last told (ClassesBuilt): their statics
        // are new places a script can reach. Told before the next change on the thread that
        // watches, so that what they hold is seen before a script changes it. False: it could not
        // take them all in (no memory), and is told again.
        virtual bool classesBuilt() noexcept = 0;

    protected:
        ~Watcher() = default;
    };

    // From now on changes of the objects `watched`, and of every class's statics, are told to
    // `watcher` (none when null).
    static void watch(Watcher* watcher, const std::vector<const Object*>& watched);
    // Adds objects to those watched, keeping the rest.
    static void watchAlso(const std::vector<const Object*>& watched);

    // A change by name of the place `field` of `holder` (an instance, a list, or for `ofClass`
    // the class whose static it is; null for all its places), told to the watcher for as long as
    // this lives when a script runs and the holder is watched.
    // Whatever is watched, the change is the running script's on what the game works on
    // (Object::madeByRecord): that work is charged to it.
    class Change {
    public:
        Change(Object* holder, const Member* field, bool ofClass = false, bool throughSetter = false) {
            if (holder && holder->noticesChanges()) [[unlikely]] noteCause(*holder);
            if (heard(holder, ofClass)) [[unlikely]] begin(*holder, field, throughSetter);
        }
        ~Change() {
            if (told_) [[unlikely]] told_->after();
        }
        Change(const Change&) = delete;
        Change& operator=(const Change&) = delete;

    private:
        static void noteCause(Object& holder) noexcept;
        void begin(Object& holder, const Member* field, bool throughSetter);
        // The watcher told of the change's beginning, which hears of its end.
        Watcher* told_ = nullptr;
    };

private:
    // Whether a change of `holder` is told: cheap where it is not (no script's work runs, or a
    // mark of the holder's address is not set), exact where it is.
    static bool heard(const Object* holder, bool ofClass) noexcept {
        if (!ScriptMemory::charging() || !holder || !watcher_) return false;
        if (ClassesBuilt::count() != classesTold_.load(std::memory_order_relaxed)) [[unlikely]] tellClassesBuilt();
        if (ofClass) return true;
        const uintptr_t bit = (reinterpret_cast<uintptr_t>(holder) >> 4) % kMarks;
        return (marks_[bit / 64] >> (bit % 64) & 1) && watched(holder);
    }
    static bool watched(const Object* holder) noexcept;
    static void tellClassesBuilt() noexcept;

    static constexpr size_t kMarks = 4096;
    static inline Watcher* watcher_ = nullptr;
    // How many built classes the watcher was told of: none yet for a new watch, since classes
    // may have been built while its places were found.
    static constexpr size_t kNoneTold = ~size_t(0);
    static inline std::atomic<size_t> classesTold_{kNoneTold};
    static inline std::array<uint64_t, kMarks / 64> marks_{};
};

}  // namespace rt
