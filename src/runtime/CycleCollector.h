#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "runtime/Ref.h"
#include "runtime/Weak.h"

namespace rt {

// Frees the cycles among the containers (arrays, records and maps) made while it is the thread's
// current collector, which reference counts alone never free: an array that holds itself, a map
// and a record holding each other, a list written into a field of an object it holds, a callback
// capturing what holds it. It holds every such container it was given; a collection subtracts
// from each container's count the references that other tracked containers hold, and goes on
// through what only they hold (containers it was not given, objects through the fields their
// class's reflection lists as owning objects, Member::owned, and function values through what
// they list, Function::forEachOwned), starting also from the objects it is told of
// (startAlsoFrom). What is left is held from outside (a variable, the game, a group, another
// script, Lua, a static, a running call) and keeps whatever it reaches; the containers of the
// rest are emptied and its functions give up what they hold, which frees their cycles, and every
// container that nothing else holds any more is let go of. A container held from outside, or
// reached through one, is never touched, and what an object held from outside owns is never
// looked at.
class CycleCollector {
public:
    CycleCollector() = default;
    // Collects once more and lets go of every container.
    ~CycleCollector();
    CycleCollector(const CycleCollector&) = delete;
    CycleCollector& operator=(const CycleCollector&) = delete;

    // Holds a container just made; collects when the held ones doubled since the last time, or
    // when the memory scripts hold (ScriptMemory) grew by a step of their bound since then, so
    // that large containers a script dropped do not wait for a count of others.
    void track(Object* container);
    void collect();
    size_t tracked() const noexcept { return tracked_.size(); }

    // Calls `visit` with each object a collection should start from besides the containers it
    // holds, which it does not hold: what can close a cycle with no container in it (the function
    // values a script made, capturing what holds them).
    using Visit = std::function<void(const Object*)>;
    using ForEachRoot = std::function<void(const Visit& visit)>;
    void startAlsoFrom(ForEachRoot roots) { startsAlsoFrom_ = std::move(roots); }
    // Starts also from an object just made that can close a cycle with no container in it (a
    // method read as a value, holding its receiver), without holding it; collects when the ones
    // it starts from so doubled since the last time.
    void startAlsoFromMade(Object* made);

    // Calls `visit` once for each reference that `object`, of a class the runtime does not know,
    // owns (never for one it does not own): what heldOnlyThroughItself may go through besides
    // containers. An object it lists nothing for is only ever a holder from outside.
    using HeldBy = void (*)(const Object& object, const Visit& visit);
    // The objects whose one hold on them a look (heldOnlyThroughItself) counts as none: the
    // containers the collectors hold, and whatever the caller adds. A sorted list of addresses,
    // 8 bytes an object, whose room is kept on the thread from one look to the next, with the
    // collections' lists, and let go of with them (letGoOfSpareLists).
    class NotHolders {
    public:
        NotHolders();
        ~NotHolders();
        NotHolders(const NotHolders&) = delete;
        NotHolders& operator=(const NotHolders&) = delete;

        void add(const Object* o);
        // Adds the containers `c` holds.
        void addTracked(const CycleCollector& c);
        bool contains(const Object* o) const;

    private:
        mutable std::vector<const Object*> list_;
        mutable bool sorted_ = true;
    };

    // Whether every reference to `root`, and to each object on the way from it back to itself,
    // comes from what `root` reaches through containers and `heldBy`: then only a cycle that
    // nothing else reaches keeps it. One hold on each of `notHolders` counts as none.
    static bool heldOnlyThroughItself(const Object& root, HeldBy heldBy, const NotHolders& notHolders);
    // The same look; where it holds, also empties every container that `root` reaches and
    // nothing outside keeps, all of them before anything they held is let go of, so that `root`
    // and every cycle through it are freed once the caller lets go of `root`.
    static bool letGoIfHeldOnlyThroughItself(const Object& root, HeldBy heldBy, const NotHolders& notHolders);
    // Empties a container and every container it reaches through containers, all before anything
    // they held is let go of: for what is let go of whole, whoever else holds parts of it.
    static void emptyWithAllItReaches(Object& container);

    // Lets go of the lists this thread keeps for its collections and looks: what the largest of
    // them needed stays held until then. Called as a script ends, whose garbage they were sized by.
    static void letGoOfSpareLists() noexcept;

    // The lists a collection searches with, kept on each thread from one collection to the next.
    struct Search;

    // The thread's current collector, or null.
    static CycleCollector* current() noexcept;

    // Makes a collector the thread's current one for as long as this lives.
    class Scope {
    public:
        explicit Scope(CycleCollector& c) noexcept : previous_(detail::currentCollector) {
            detail::currentCollector = &c;
        }
        ~Scope() { detail::currentCollector = previous_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        CycleCollector* previous_;
    };

private:
    // Everything `root` reaches into `search`'s nodes, and which of it is held from outside or
    // reached from what is (a node's holders above 0).
    static void reach(Search& search, const Object& root, HeldBy heldBy, const NotHolders& notHolders);

    // Keeps the tracked containers `keep` says, in their order, followed by those tracked
    // meanwhile (as what is let go of is freed); how many of the first were kept.
    template <class Keep>
    size_t keepTracked(Keep keep);

    static constexpr size_t kFirstCollection = 4096;
    // The step of the scripts' memory bound: an eighth.
    static constexpr size_t kMemoryStepShare = 8;

    std::vector<Ref<Object>> tracked_;
    ForEachRoot startsAlsoFrom_;
    std::vector<Weak<Object>> madeToStartFrom_;
    size_t nextCollectionFromMade_ = kFirstCollection;
    size_t nextCollection_ = kFirstCollection;
    size_t heldAtCollection_ = 0;
    bool collecting_ = false;
};

}  // namespace rt
