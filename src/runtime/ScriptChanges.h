#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "runtime/ClassesBuilt.h"
#include "runtime/Name.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace rt {

struct Member;

// What a script changes of what it did not make, at the acts every script passes through: a
// field or property it writes by name, a method it calls, an entry of a list, map or record it
// sets or takes out, and what the game's own code a call runs changes through those same doors
// (a write by name, a list's entry, a display list's child). Told to one watcher while a call into
// a script (or work done for one) runs on this thread; what a script made itself is its own and
// is not told. The engine's watcher keeps what each such place held before, so that it is given
// back once the script ends.
class ScriptChanges {
public:
    class Watcher {
    public:
        // Before a change of `holder`'s member `field` (`throughSetter`: a write that runs the
        // field's setter), or of anything of it (`field` the method called, or null: a list's or
        // a container's entries), and after it, whether it returned or raised.
        virtual void before(Object& holder, const Member* field, bool throughSetter) = 0;
        // Before a change of one entry of a map or record: the entry at `key` (a record's field
        // by its name as text).
        virtual void beforeEntry(Object& container, const Value& key) = 0;
        virtual void after() noexcept = 0;
        // Before a write of the entries of a list, map or record while entries are heard
        // (hearEntries): what native code a script's call runs changes of any container.
        virtual void entriesWriting(Object& container) noexcept = 0;
        // The same before native code rewrites an object's own members, one it takes up anew
        // rather than reaches by name (a container's member taken for reuse).
        virtual void membersWriting(Object& object) noexcept = 0;
        // Classes whose members were built since it was last told (ClassesBuilt): their statics
        // are new places a script can reach. Told before the next change on the thread that
        // watches. False: it could not take them all in (no memory), and is told again.
        virtual bool classesBuilt() noexcept = 0;
        // Before a change a script's work makes of the whole state of `holder` (WholeState), by
        // whatever route the work reached it. True: a change running now sees the state and
        // hears of its end, and the holder need not tell again within it; false: none does (the
        // change was recorded at once), and the next change is told too.
        virtual bool stateChanging(Object& holder) noexcept = 0;

    protected:
        ~Watcher() = default;
    };

    // An object whose state lives natively, in no member a script reaches by name (a vector
    // drawing's commands, styles and pen): whatever changes it (a call of its own methods, of a
    // method of an object holding it, the game's code a script's call runs) passes one door of
    // the object's, `changing`, and the watcher keeps the state whole before a script's first
    // change, to put it back.
    class WholeState {
    public:
        // Counts the changes of the state: while the count is the same, so is the state.
        virtual uint64_t stateChanges() const noexcept = 0;
        // The state as it is now, cheap to take: shared with the object until its next change.
        virtual Ref<Object> keepState() const = 0;
        // Puts back a state keepState gave, which gives it up (anything else is left alone).
        virtual void putBackState(Object& kept) = 0;

    protected:
        ~WholeState() = default;
        // Called by the object (`self`) before each change of its state, which then counts one
        // in stateChanges. During a script's own work, the first change of an object the script
        // did not make in each of the script's acts is told to the watcher; otherwise a test.
        void changing(Object& self) noexcept {
            if (ScriptMemory::makingScriptsOwn()) [[unlikely]] stateChanging(self, toldIn_);
        }

    private:
        // The act (acts_) the watcher was last told of a change in and hears the end of.
        uint64_t toldIn_ = 0;
    };

    // From now on changes are told to `watcher` (none when null).
    static void watch(Watcher* watcher);

    // A change by name of the member `field` of `holder` (an instance, a list, or for `ofClass`
    // the class whose static it is; the method called, or null, for all it holds), told to the watcher for as long as
    // this lives when a script runs and did not make the holder. Whether told or not, the change
    // is the running script's on what the game works on (Object::madeByRecord): that work is
    // charged to it.
    class Change {
    public:
        Change(Object* holder, const Member* field, bool ofClass = false, bool throughSetter = false) {
            if (holder && holder->noticesChanges()) [[unlikely]] noteCause(*holder);
            if (heard(holder, ofClass)) [[unlikely]] begin(*holder, field, throughSetter);
        }
        // A change of the entry at `key` of a map, or of a record's field `name`.
        Change(Object* container, const Value& key) {
            if (heard(container, false)) [[unlikely]] beginEntry(*container, key);
        }
        Change(Object* container, Name name) {
            if (heard(container, false)) [[unlikely]] beginEntry(*container, Value(name.str()));
        }
        // A change of the entry at `index` of a list of `length` entries: one of that entry alone
        // when it is there or is the next, else of all the list's entries.
        Change(Object* list, int32_t index, size_t length) {
            if (!heard(list, false)) [[likely]] return;
            if (index >= 0 && static_cast<size_t>(index) <= length) beginEntry(*list, Value(index));
            else begin(*list, nullptr, false);
        }
        ~Change() {
            if (told_) [[unlikely]] {
                told_->after();
                actMoved();
            }
        }
        Change(const Change&) = delete;
        Change& operator=(const Change&) = delete;

    private:
        static void noteCause(Object& holder) noexcept;
        void begin(Object& holder, const Member* field, bool throughSetter);
        void beginEntry(Object& container, const Value& key);
        // The watcher told of the change's beginning, which hears of its end.
        Watcher* told_ = nullptr;
    };

    // Told by a list, map or record before any write of its entries, whoever writes it: the
    // watcher hears of it while it asked to (a call of the game's code a script made runs). A
    // load and a test of a flag otherwise.
    static void entriesWriting(Object& container) noexcept {
        if (entriesHeard_.load(std::memory_order_relaxed)) [[unlikely]] tellEntriesWriting(container);
    }
    // Told before the game's code takes up an object anew and rewrites its members (a group's
    // member recycled): heard as entriesWriting is.
    static void membersWriting(Object& object) noexcept {
        if (entriesHeard_.load(std::memory_order_relaxed)) [[unlikely]] tellMembersWriting(object);
    }
    // Whether writes of entries are told to the watcher from now on.
    static void hearEntries(bool heard) noexcept { entriesHeard_.store(heard, std::memory_order_relaxed); }
    // While one lives, writes of entries on this thread are told to no one: those of the cycle
    // collector, which empties containers nothing reaches any more.
    class Unheard {
    public:
        Unheard() noexcept { ++unheard_; }
        ~Unheard() { --unheard_; }
        Unheard(const Unheard&) = delete;
        Unheard& operator=(const Unheard&) = delete;
    };

    // Whether a change of `holder` would be told: a script's work runs, a watcher listens and
    // the holder is not of the script's making.
    static bool heard(const Object* holder, bool ofClass) noexcept {
        if (!holder || (!ofClass && holder->madeByScriptWork()) || !watcher_ || !ScriptMemory::charging()) return false;
        if (ClassesBuilt::count() != classesTold_.load(std::memory_order_relaxed)) [[unlikely]] tellClassesBuilt();
        return true;
    }

private:
    // A change of a whole state (WholeState::changing), told to the watcher unless it was told
    // in the act running now (`toldIn`).
    static void stateChanging(Object& holder, uint64_t& toldIn) noexcept;
    static void tellClassesBuilt() noexcept;
    static void tellEntriesWriting(Object& container) noexcept;
    static void tellMembersWriting(Object& object) noexcept;
    // Whether a write of entries or members made now is told: by the watching thread, not unheard.
    static bool telling() noexcept;

    static inline Watcher* watcher_ = nullptr;
    // Counts the beginnings and ends of the changes told on the watching thread: a change of a
    // whole state told in the act running now, and seen by it, need not be told again while the
    // count is the same. Never 0, the count of a state no act was told of.
    // Written by the watching thread alone.
    static inline std::atomic<uint64_t> acts_{1};
    static void actMoved() noexcept { acts_.store(acts_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed); }
    static inline std::atomic<bool> entriesHeard_{false};
    static inline thread_local uint32_t unheard_ = 0;
    // How many built classes the watcher was told of: none yet for a new watch, since classes
    // may have been built while its places were found.
    static constexpr size_t kNoneTold = ~size_t(0);
    static inline std::atomic<size_t> classesTold_{kNoneTold};
};

}  // namespace rt
