#include "runtime/CycleCollector.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_set>
#include <utility>

#include "runtime/Array.h"
#include "runtime/ClassInfo.h"
#include "runtime/Function.h"
#include "runtime/Maps.h"
#include "runtime/Record.h"
#include "runtime/ScriptChanges.h"
#include "runtime/ScriptMemory.h"

namespace rt {

namespace detail {
constinit thread_local CycleCollector* currentCollector = nullptr;

void trackContainer(Object* container) { currentCollector->track(container); }
}  // namespace detail

namespace {

// Calls `visit` with each object the container holds until it gives true; whether it did.
template <class F>
bool visitHeldUntil(const Object& container, F&& visit) {
    auto value = [&](const Value& v) {
        Object* o = v.rawObject();
        return o && visit(o);
    };
    switch (container.valueKind()) {
        case ValueKind::Array:
            for (const Value& v : static_cast<const Array&>(container).items)
                if (value(v)) return true;
            return false;
        case ValueKind::Record:
            for (const auto& field : static_cast<const Record&>(container).fields())
                if (value(field.second)) return true;
            return false;
        case ValueKind::StringMap:
            for (const auto& entry : static_cast<const StringMap&>(container).entries())
                if (value(entry.second)) return true;
            return false;
        case ValueKind::IntMap:
            for (const auto& entry : static_cast<const IntMap&>(container).entries())
                if (value(entry.second)) return true;
            return false;
        case ValueKind::ObjectMap: {
            // Each key is held by its entry, and once more by the map's index where it has one.
            const auto& map = static_cast<const ObjectMap&>(container);
            for (const auto& [key, v] : map.entries()) {
                if (key && (visit(key.get()) || (map.indexed() && visit(key.get())))) return true;
                if (value(v)) return true;
            }
            return false;
        }
        default: return false;
    }
}

// Calls `visit` with each object the container holds.
template <class F>
void forEachHeld(const Object& container, F&& visit) {
    visitHeldUntil(container, [&](const Object* o) {
        visit(o);
        return false;
    });
}

bool isContainer(const Object& o) {
    switch (o.valueKind()) {
        case ValueKind::Array:
        case ValueKind::Record:
        case ValueKind::StringMap:
        case ValueKind::IntMap:
        case ValueKind::ObjectMap: return true;
        default: return false;
    }
}

// An object of a class whose reflection lists fields that own objects, through which a cycle
// among containers can close (a list written into a field of an object the list holds).
bool ownsThroughFields(const Object& o) {
    if (o.valueKind() != ValueKind::Instance) return false;
    const ClassInfo* c = o.classInfo();
    return c && !c->ownedMembers().empty();
}

// What a collection looks into: containers, objects owning others through their fields, and
// function values (what they list of what they hold: a closure's captured records).
bool followed(const Object& o) { return isContainer(o) || ownsThroughFields(o) || o.valueKind() == ValueKind::Function; }

// Calls `visit` with each object an object owns that a collection can see: a container's
// entries, a function's (Function::forEachOwned), an instance's reflected fields that own
// objects, each storage once (two members may be bound to one field; `fields` is room for the
// ones seen).
template <class F>
void forEachOwned(const Object& o, std::vector<const void*>& fields, F&& visit) {
    if (isContainer(o)) return forEachHeld(o, visit);
    const Member::VisitOwned visitField = [&visit](const Object* owned) { visit(owned); };
    if (o.valueKind() == ValueKind::Function) return static_cast<const Function&>(o).forEachOwned(visitField);
    if (!ownsThroughFields(o)) return;
    fields.clear();
    for (const Member* m : o.classInfo()->ownedMembers()) {
        const void* field = m->owned(*m, &o, nullptr);
        if (std::find(fields.begin(), fields.end(), field) != fields.end()) continue;
        fields.push_back(field);
        m->owned(*m, &o, &visitField);
    }
}

// Whether a collection follows a reference to `o`: what it cannot look into (a text, a native
// object), or what has holders that no count shows, never joins its graph.
bool joinable(const Object& o) { return o.deletedByLastReference() && followed(o); }

// Whether a container holds what a collection follows: one that holds only plain values and
// objects it does not follow is in no cycle, and freeing the cycles that hold it frees it.
bool holdsJoinable(const Object& container) {
    return visitHeldUntil(container, [](const Object* o) { return joinable(*o); });
}

}  // namespace

// The graph a collection searches, its lists kept from one collection to the next on a thread
// (CycleCollector::collect takes them), so that a collection at the scripts' bound allocates
// nothing per node and, once its lists fit, nothing at all. Its nodes are the tracked containers
// that hold what a collection follows, the objects it starts from besides, and what they reach
// that nothing else holds: the objects whose every reference comes from the graph's nodes
// (containers the collector was not given, objects owning others through their fields, function
// values) and that own something a collection follows. So an object held from outside (by the
// game, a group, Lua, a static) never joins, what it owns is never looked at, and what holds
// nothing that could close a cycle is left to go with what holds it: the graph stays as large as
// what could be in a cycle, at 16 bytes a node and 12 a slot of its table.
struct CycleCollector::Search {
    struct Node {
        const Object* object;
        // Its references less those the graph holds, what holds it from outside; once the search
        // ended, above 0 where it is kept.
        int32_t holders;
        // Where what it owns begins in `owned` (the list ends with a null), or kContainer for a
        // container, whose entries are walked again.
        uint32_t owned;
    };
    static constexpr uint32_t kContainer = UINT32_MAX;

    std::vector<Node> nodes;
    // An open-addressed table of the objects seen, by address, at most three quarters full: for
    // each, its node's index as ~index (below 0), or out of the graph the count of its references
    // from the graph's nodes so far. An object with one reference has no slot unless it joins: its
    // one holder is the only one to look.
    std::vector<const Object*> keys;
    std::vector<int32_t> values;
    size_t filled = 0;
    // Whether every key is null.
    bool keysEmpty = true;
    // What the nodes that are no containers own that a collection follows: their fields cost more
    // to walk again.
    std::vector<const Object*> owned;
    std::vector<uint32_t> pending;
    std::vector<const void*> fields;
    std::vector<const Object*> starts;
    // A look's holds of each node on the others (CycleCollector::reach).
    std::vector<uint32_t> edges;

    // Empty, with room for `expected` slots.
    void begin(size_t expected) {
        nodes.clear();
        owned.clear();
        const size_t length = std::max<size_t>(64, expected);
        if (keys.size() < length) {
            keys.assign(length, nullptr);
            values.assign(length, 0);
        } else if (!keysEmpty) {
            std::fill(keys.begin(), keys.end(), nullptr);
        }
        keysEmpty = false;
        filled = 0;
    }
    // Empties the table by the nodes' slots when they are few beside it, so that the next search
    // need not clear the whole table: a look at a few objects after a large collection. Every
    // slot in use is a node's.
    void forgetNodes() {
        if (4 * filled >= keys.size()) return;
        // All are found before any is emptied: emptying one breaks the way to those placed past it.
        pending.clear();
        for (const Node& n : nodes) pending.push_back(static_cast<uint32_t>(find(n.object)));
        for (const uint32_t at : pending) keys[at] = nullptr;
        pending.clear();
        filled = 0;
        keysEmpty = true;
    }
    // Whether the lists are far larger than what this collection needed: then they are let go of.
    bool oversized() const noexcept {
        constexpr size_t kSmall = 1 << 12;
        return keys.size() > kSmall && 8 * filled < keys.size();
    }

    // Where the look for `o` begins in a table of `length` slots.
    static size_t home(const Object* o, size_t length) noexcept {
        const uint64_t mixed = (reinterpret_cast<uintptr_t>(o) >> 4) * 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>((static_cast<unsigned __int128>(mixed) * length) >> 64);
    }
    static size_t next(size_t i, size_t length) noexcept { return i + 1 == length ? 0 : i + 1; }
    // The slot of `o`, or -1.
    ptrdiff_t find(const Object* o) const noexcept {
        for (size_t i = home(o, keys.size());; i = next(i, keys.size())) {
            if (keys[i] == o) return static_cast<ptrdiff_t>(i);
            if (!keys[i]) return -1;
        }
    }
    // The node of `o`, or -1.
    int64_t nodeOf(const Object* o) const noexcept {
        const ptrdiff_t at = find(o);
        return at >= 0 && values[size_t(at)] < 0 ? ~int64_t(values[size_t(at)]) : -1;
    }
    // The value of `o`'s slot, added with no holds if it has none.
    int32_t& valueOf(const Object* o) {
        if (const ptrdiff_t at = find(o); at >= 0) return values[size_t(at)];
        // At most three quarters full.
        if (4 * (filled + 1) > 3 * keys.size()) grow();
        size_t i = home(o, keys.size());
        while (keys[i]) i = next(i, keys.size());
        ++filled;
        keys[i] = o;
        return values[i] = 0;
    }
    // By half again: the table stays between half and three quarters full as it grows.
    void grow() {
        std::vector<const Object*> oldKeys(keys.size() + keys.size() / 2, nullptr);
        std::vector<int32_t> oldValues(oldKeys.size(), 0);
        oldKeys.swap(keys);
        oldValues.swap(values);
        for (size_t at = 0; at < oldKeys.size(); ++at)
            if (oldKeys[at]) {
                size_t i = home(oldKeys[at], keys.size());
                while (keys[i]) i = next(i, keys.size());
                keys[i] = oldKeys[at];
                values[i] = oldValues[at];
            }
    }

    // Adds `o`, whose references from outside the graph are `holders`, as a node if it owns what
    // a collection follows; where it is in the graph already, nothing. What owns nothing it
    // follows stays out: all its references counted, it is never looked at again.
    void join(const Object* o, int32_t holders) {
        if (nodeOf(o) >= 0) return;
        uint32_t from = kContainer;
        if (isContainer(*o)) {
            if (!holdsJoinable(*o)) return;
        } else {
            from = static_cast<uint32_t>(owned.size());
            forEachOwned(*o, fields, [&](const Object* held) {
                if (joinable(*held)) owned.push_back(held);
            });
            if (owned.size() == from) return;
            owned.push_back(nullptr);
        }
        valueOf(o) = ~static_cast<int32_t>(nodes.size());
        nodes.push_back(Node{o, holders, from});
    }

    // Calls `visit` with each object node i owns that a collection follows, once per reference.
    template <class F>
    void forEachFollowed(size_t i, F&& visit) {
        const Node n = nodes[i];
        if (n.owned == kContainer) {
            forEachHeld(*n.object, [&](const Object* o) {
                if (joinable(*o)) visit(o);
            });
        } else {
            // `owned` grows meanwhile: read by index.
            for (size_t h = n.owned; owned[h]; ++h) visit(owned[h]);
        }
    }
    // Calls `visit` with the index of each node that node i holds, once per reference.
    template <class F>
    void forEachNodeHeld(size_t i, F&& visit) {
        forEachFollowed(i, [&](const Object* o) {
            if (const int64_t node = nodeOf(o); node >= 0) visit(size_t(node));
        });
    }

    // From the tracked containers and the other starts, every node; then which of them is held
    // from outside, or reached from what is.
    void search(std::span<const Ref<Object>> tracked, std::span<const Object* const> starts) {
        begin(tracked.size() + starts.size());
        // The collector's hold counts as none.
        for (const Ref<Object>& container : tracked) join(container.get(), container->refCount() - 1);
        for (const Object* start : starts) join(start, start->refCount());
        for (size_t i = 0; i < nodes.size(); ++i)
            forEachFollowed(i, [&](const Object* o) {
                if (o->refCount() == 1) {
                    if (nodeOf(o) < 0) join(o, 1);
                    return;
                }
                int32_t& holds = valueOf(o);
                if (holds >= 0 && ++holds == o->refCount()) join(o, o->refCount());
            });
        for (size_t i = 0; i < nodes.size(); ++i) forEachNodeHeld(i, [&](size_t held) { --nodes[held].holders; });
        pending.clear();
        for (size_t i = 0; i < nodes.size(); ++i)
            if (nodes[i].holders > 0) pending.push_back(static_cast<uint32_t>(i));
        while (!pending.empty()) {
            const size_t i = pending.back();
            pending.pop_back();
            forEachNodeHeld(i, [&](size_t held) {
                if (nodes[held].holders <= 0) {
                    nodes[held].holders = 1;
                    pending.push_back(static_cast<uint32_t>(held));
                }
            });
        }
    }
};

namespace {

// The graph's lists of this thread, between its collections, and the room of its looks' lists of
// what holds nothing; a collection or a look that runs while another is under way on the thread
// (one that freeing starts) has lists of its own.
struct SpareSearch {
    std::unique_ptr<CycleCollector::Search> search;
    std::vector<const Object*> notHolders;
    ~SpareSearch();
};
// Set once the thread's spare lists are gone, as it ends.
constinit thread_local bool spareGone = false;
thread_local SpareSearch spare;
SpareSearch::~SpareSearch() { spareGone = true; }

// Empties a container; what it held goes into `dropped`, to be let go of once every container
// of the cycles is empty.
void empty(Object& container, std::vector<Value>& dropped) {
    // Nothing reaches it: no script's change.
    const ScriptChanges::Unheard unheard;
    switch (container.valueKind()) {
        case ValueKind::Array: {
            auto& items = static_cast<Array&>(container).items;
            for (Value& v : items) dropped.push_back(std::move(v));
            items.clear();
            break;
        }
        case ValueKind::Record: {
            auto& record = static_cast<Record&>(container);
            for (const auto& field : record.fields()) dropped.push_back(field.second);
            record.clear();
            break;
        }
        case ValueKind::StringMap:
        case ValueKind::IntMap: {
            auto take = [&](auto& map) {
                for (const auto& entry : map.entries()) dropped.push_back(entry.second);
                map.clear();
            };
            if (container.valueKind() == ValueKind::StringMap) take(static_cast<StringMap&>(container));
            else take(static_cast<IntMap&>(container));
            break;
        }
        case ValueKind::ObjectMap: {
            auto& map = static_cast<ObjectMap&>(container);
            for (const auto& [key, v] : map.entries()) {
                dropped.push_back(Value(key));
                dropped.push_back(v);
            }
            map.clear();
            break;
        }
        default: break;
    }
}

}  // namespace

CycleCollector::~CycleCollector() {
    collect();
    // Containers freed now may free others that were made while this collector was current.
    while (!tracked_.empty()) std::exchange(tracked_, {}).clear();
}

void CycleCollector::letGoOfSpareLists() noexcept {
    if (spareGone) return;
    spare.search = nullptr;
    std::vector<const Object*>().swap(spare.notHolders);
}

CycleCollector::NotHolders::NotHolders() {
    if (!spareGone) list_.swap(spare.notHolders);
}

CycleCollector::NotHolders::~NotHolders() {
    // The room is kept unless a look under way meanwhile kept some already.
    list_.clear();
    if (!spareGone && spare.notHolders.capacity() == 0) list_.swap(spare.notHolders);
}

// The game's bookkeeping, as the collector's own lists are: not charged to the scripts whose
// containers it names.
void CycleCollector::NotHolders::add(const Object* o) {
    const ScriptMemory::Uncharged uncharged;
    list_.push_back(o);
    sorted_ = false;
}

void CycleCollector::NotHolders::addTracked(const CycleCollector& c) {
    const ScriptMemory::Uncharged uncharged;
    list_.reserve(list_.size() + c.tracked_.size());
    for (const Ref<Object>& container : c.tracked_) list_.push_back(container.get());
    sorted_ = false;
}

bool CycleCollector::NotHolders::contains(const Object* o) const {
    if (!sorted_) {
        std::sort(list_.begin(), list_.end());
        sorted_ = true;
    }
    return std::binary_search(list_.begin(), list_.end(), o);
}

// The lists of what a collector holds are the game's bookkeeping, not charged to the scripts whose
// containers they name (each container is charged itself): a script at its bound is refused where
// it builds, after a collection made room, never while a container it made is being listed.
void CycleCollector::track(Object* container) {
    {
        const ScriptMemory::Uncharged uncharged;
        tracked_.emplace_back(container);
    }
    if (collecting_) return;
    const size_t held = ScriptMemory::held();
    heldAtCollection_ = std::min(heldAtCollection_, held);
    if (tracked_.size() >= nextCollection_ ||
        (held - heldAtCollection_ >= ScriptMemory::limit / kMemoryStepShare))
        collect();
}

CycleCollector* CycleCollector::current() noexcept { return detail::currentCollector; }

void CycleCollector::startAlsoFromMade(Object* made) {
    {
        const ScriptMemory::Uncharged uncharged;
        madeToStartFrom_.emplace_back(made);
    }
    if (!collecting_ && madeToStartFrom_.size() >= nextCollectionFromMade_) collect();
}

template <class Keep>
size_t CycleCollector::keepTracked(Keep keep) {
    const size_t n = tracked_.size();
    size_t kept = 0;
    for (size_t i = 0; i < n; ++i) {
        // Let go of here, out of the list, which what freeing it tracks may grow.
        Ref<Object> made = std::move(tracked_[i]);
        if (keep(*made)) tracked_[kept++] = std::move(made);
    }
    tracked_.erase(tracked_.begin() + static_cast<std::ptrdiff_t>(kept), tracked_.begin() + static_cast<std::ptrdiff_t>(n));
    return kept;
}

void CycleCollector::collect() {
    if (collecting_) return;
    collecting_ = true;
    struct Collecting {
        bool& on;
        ~Collecting() { on = false; }
    } const collecting{collecting_};
    // The search's own lists, taken for a moment, likewise: a collection runs when a script's work
    // is at its memory bound, to make room.
    const ScriptMemory::Uncharged uncharged;
    // Containers made while this runs (by what freeing runs) join the next collection. One that
    // only this collector holds is in no cycle and is let go of at once (which may leave others
    // held only here, let go of in turn), without the search below.
    const auto heldElsewhere = [](const Object& container) { return container.refCount() > 1; };
    const size_t searched = keepTracked(heldElsewhere);

    std::unique_ptr<Search> search;
    if (!spareGone) search = std::move(spare.search);
    if (!search) search = std::make_unique<Search>();
    // Held from outside (by more than this collector and the graph), or reached through such a
    // node: kept. What it starts from besides, it does not hold; one being made or freed is left out.
    std::vector<const Object*>& starts = search->starts;
    starts.clear();
    const auto start = [&](const Object* o) {
        if (o->deletedByLastReference() && o->refCount() > 0) starts.push_back(o);
    };
    if (startsAlsoFrom_) startsAlsoFrom_(start);
    for (const Weak<Object>& made : madeToStartFrom_)
        if (const Object* o = made.get()) start(o);
    search->search(std::span(tracked_.data(), searched), starts);

    // The rest is held only by itself: its containers are emptied and its functions give up what
    // they hold, all of them before anything they held is let go of. The objects among them go
    // with the cycles through them.
    std::vector<Value> dropped;
    for (const Search::Node& n : search->nodes) {
        if (n.holders > 0) continue;
        auto& node = const_cast<Object&>(*n.object);
        if (node.valueKind() == ValueKind::Function) static_cast<Function&>(node).giveUpOwned(dropped);
        else empty(node, dropped);
    }
    // The lists are kept for the next collection on this thread (one that the freeing below starts
    // among them) unless they are far larger than this one needed.
    if (!spareGone && !search->oversized() && !spare.search) spare.search = std::move(search);
    search = nullptr;
    dropped.clear();

    // What is left held only here went with the cycles.
    keepTracked(heldElsewhere);
    nextCollection_ = std::max(kFirstCollection, 2 * tracked_.size());
    // Those made to start from that are gone (some with the cycles just freed) are forgotten.
    std::erase_if(madeToStartFrom_, [](const Weak<Object>& made) { return !made.get(); });
    nextCollectionFromMade_ = std::max(kFirstCollection, 2 * madeToStartFrom_.size());
    heldAtCollection_ = ScriptMemory::held();
}

void CycleCollector::emptyWithAllItReaches(Object& container) {
    std::vector<const Object*> reached{&container};
    std::unordered_set<const Object*> seen{&container};
    for (size_t i = 0; i < reached.size(); ++i)
        forEachHeld(*reached[i], [&](const Object* o) {
            if (seen.insert(o).second) reached.push_back(o);
        });
    std::vector<Value> dropped;
    for (const Object* o : reached) empty(const_cast<Object&>(*o), dropped);
}

void CycleCollector::reach(Search& search, const Object& root, HeldBy heldBy, const NotHolders& notHolders) {
    // The lists are the game's bookkeeping, as a collection's are.
    const ScriptMemory::Uncharged uncharged;
    // Each node's holds on the others are in `edges`, from its `owned` to the next node's.
    search.begin(64);
    search.edges.clear();
    const auto node = [&](const Object* o) {
        int32_t& slot = search.valueOf(o);
        if (slot == 0) {
            slot = static_cast<int32_t>(search.nodes.size()) + 1;
            search.nodes.push_back(Search::Node{o, o->refCount() - (notHolders.contains(o) ? 1 : 0), 0});
        }
        return static_cast<uint32_t>(slot - 1);
    };
    node(&root);
    for (size_t i = 0; i < search.nodes.size(); ++i) {
        search.nodes[i].owned = static_cast<uint32_t>(search.edges.size());
        const Visit visit = [&](const Object* o) {
            if (o) search.edges.push_back(node(o));
        };
        const Object& reached = *search.nodes[i].object;
        forEachHeld(reached, visit);
        heldBy(reached, visit);
    }
    const auto forEachEdge = [&](size_t i, auto&& visit) {
        const size_t end = i + 1 < search.nodes.size() ? search.nodes[i + 1].owned : search.edges.size();
        for (size_t e = search.nodes[i].owned; e < end; ++e) visit(search.edges[e]);
    };
    // Whatever is held from outside keeps what it reaches.
    for (size_t i = 0; i < search.nodes.size(); ++i) forEachEdge(i, [&](uint32_t held) { --search.nodes[held].holders; });
    search.pending.clear();
    for (size_t i = 0; i < search.nodes.size(); ++i)
        if (search.nodes[i].holders > 0) search.pending.push_back(static_cast<uint32_t>(i));
    while (!search.pending.empty()) {
        const size_t i = search.pending.back();
        search.pending.pop_back();
        forEachEdge(i, [&](uint32_t held) {
            if (search.nodes[held].holders <= 0) {
                search.nodes[held].holders = 1;
                search.pending.push_back(held);
            }
        });
    }
}

namespace {

// The thread's spare lists for a look, or new ones when a collection or a look on the thread has
// them; given back as it ends.
class LookLists {
public:
    LookLists() {
        if (!spareGone) search_ = std::move(spare.search);
        if (!search_) search_ = std::make_unique<CycleCollector::Search>();
    }
    // Kept whatever the look needed of them: only a collection knows how large the next will be.
    ~LookLists() {
        search_->forgetNodes();
        if (!spareGone && !spare.search) spare.search = std::move(search_);
    }
    LookLists(const LookLists&) = delete;
    LookLists& operator=(const LookLists&) = delete;
    CycleCollector::Search& operator*() { return *search_; }

private:
    std::unique_ptr<CycleCollector::Search> search_;
};

}  // namespace

bool CycleCollector::heldOnlyThroughItself(const Object& root, HeldBy heldBy, const NotHolders& notHolders) {
    LookLists lists;
    reach(*lists, root, heldBy, notHolders);
    return (*lists).nodes[0].holders <= 0;
}

bool CycleCollector::letGoIfHeldOnlyThroughItself(const Object& root, HeldBy heldBy, const NotHolders& notHolders) {
    std::vector<Value> dropped;
    {
        LookLists lists;
        Search& search = *lists;
        reach(search, root, heldBy, notHolders);
        if (search.nodes[0].holders > 0) return false;
        // Nothing outside reaches what is not kept: its containers are emptied in place.
        for (const Search::Node& n : search.nodes)
            if (n.holders <= 0) empty(const_cast<Object&>(*n.object), dropped);
    }
    return true;
}

}  // namespace rt
