#include "runtime/CycleCollector.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "runtime/Array.h"
#include "runtime/ClassInfo.h"
#include "runtime/Function.h"
#include "runtime/Maps.h"
#include "runtime/ReachedFromOutside.h"
#include "runtime/Record.h"
#include "runtime/ScriptChanges.h"
#include "runtime/ScriptMemory.h"

namespace rt {

namespace detail {
constinit thread_local CycleCollector* currentCollector = nullptr;

void trackContainer(Object* container) { currentCollector->track(container); }
}  // namespace detail

namespace {

// Calls `visit` with each object the container holds.
template <class F>
void forEachHeld(const Object& container, F&& visit) {
    auto value = [&](const Value& v) {
        if (Object* o = v.rawObject()) visit(o);
    };
    switch (container.valueKind()) {
        case ValueKind::Array:
            for (const Value& v : static_cast<const Array&>(container).items) value(v);
            break;
        case ValueKind::Record:
            for (const auto& field : static_cast<const Record&>(container).fields()) value(field.second);
            break;
        case ValueKind::StringMap:
            for (const auto& entry : static_cast<const StringMap&>(container).entries()) value(entry.second);
            break;
        case ValueKind::IntMap:
            for (const auto& entry : static_cast<const IntMap&>(container).entries()) value(entry.second);
            break;
        case ValueKind::ObjectMap: {
            // Each key is held by its entry, and once more by the map's index where it has one.
            const auto& map = static_cast<const ObjectMap&>(container);
            for (const auto& [key, v] : map.entries()) {
                if (key) {
                    visit(key.get());
                    if (map.indexed()) visit(key.get());
                }
                value(v);
            }
            break;
        }
        default: break;
    }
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

// The tracked containers (the first nodes), the objects the collector starts from besides (next),
// and what they reach that nothing else holds: the objects whose every reference comes from the
// graph's nodes, containers the collector was not given, objects owning others through their
// fields and function values. So an object held from outside (by the game, a group, Lua, a
// static) never joins, and what it owns is never looked at: the graph stays as large as what
// could be in a cycle.
class Graph {
public:
    Graph(const std::vector<Ref<Object>>& tracked, const std::vector<const Object*>& roots) {
        seen_.reserve(tracked.size() + roots.size());
        nodes_.reserve(tracked.size() + roots.size());
        owned_.reserve(tracked.size() + roots.size());
        for (const Ref<Object>& container : tracked) join(container.get());
        for (const Object* root : roots) join(root);
        for (size_t i = 0; i < nodes_.size(); ++i) {
            // What an object that is no container holds is kept: its fields cost more to walk again.
            const bool container = isContainer(*nodes_[i]);
            if (!container) owned_[i].first = ownedObjects_.size();
            forEachOwned(*nodes_[i], fields_, [&](const Object* o) {
                if (!container) ownedObjects_.push_back(o);
                // What a collection cannot look into (a text, a native object), or what has holders
                // that no count shows, never joins; the rest once the graph holds all its
                // references.
                if (!o->deletedByLastReference() || !followed(*o)) return;
                Seen& s = seen_[o];
                if (s.index == kOut && ++s.holds == o->refCount()) join(o);
            });
            if (!container) owned_[i].second = ownedObjects_.size();
        }
    }

    size_t size() const noexcept { return nodes_.size(); }
    const Object& operator[](size_t i) const noexcept { return *nodes_[i]; }
    // Calls `visit` with the index of each node that node i holds, once per reference.
    template <class F>
    void forEachNodeHeld(size_t i, F&& visit) const {
        const auto node = [&](const Object* o) {
            if (auto it = seen_.find(o); it != seen_.end() && it->second.index != kOut) visit(it->second.index);
        };
        const auto [begin, end] = owned_[i];
        if (begin == kOut) forEachHeld(*nodes_[i], node);
        else
            for (size_t h = begin; h < end; ++h) node(ownedObjects_[h]);
    }

private:
    static constexpr size_t kOut = SIZE_MAX;
    struct Seen {
        size_t index = kOut;  // in the graph, or out of it with `holds` of its references from it
        int32_t holds = 0;
    };
    void join(const Object* o) {
        seen_[o].index = nodes_.size();
        nodes_.push_back(o);
        owned_.emplace_back(kOut, kOut);
    }

    std::vector<const Object*> nodes_;
    std::unordered_map<const Object*, Seen> seen_;
    // The objects each node that is no container owns: ownedObjects_[first .. second); a
    // container's are its entries (kOut).
    std::vector<std::pair<size_t, size_t>> owned_;
    std::vector<const Object*> ownedObjects_;
    std::vector<const void*> fields_;
};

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

void CycleCollector::addTracked(std::unordered_set<const Object*>& held) const {
    for (const Ref<Object>& container : tracked_) held.insert(container.get());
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

void CycleCollector::collect() {
    if (collecting_) return;
    collecting_ = true;
    // The search's own lists, taken for a moment, likewise: a collection runs when a script's work
    // is at its memory bound, to make room.
    const ScriptMemory::Uncharged uncharged;
    // Containers made while this runs (by what freeing runs) join the next collection. One that
    // only this collector holds is in no cycle and is let go of at once (which may leave others
    // held only here, let go of in turn), without the search below.
    std::vector<Ref<Object>> all;
    for (Ref<Object>& made : std::exchange(tracked_, {}))
        if (made->refCount() > 1) all.push_back(std::move(made));
        else made = nullptr;
    // Held from outside (by more than this collector and the graph), or reached through such a
    // node: kept. What it starts from besides, it does not hold; one being made or freed is left out.
    std::vector<const Object*> roots;
    const auto root = [&](const Object* o) {
        if (o->deletedByLastReference() && o->refCount() > 0) roots.push_back(o);
    };
    if (startsAlsoFrom_) startsAlsoFrom_(root);
    for (const Weak<Object>& made : madeToStartFrom_)
        if (const Object* o = made.get()) root(o);
    const Graph graph(all, roots);
    std::vector<int64_t> holders(graph.size());
    for (size_t i = 0; i < graph.size(); ++i) holders[i] = graph[i].refCount() - (i < all.size() ? 1 : 0);
    const std::vector<bool> kept =
        reachedFromOutside(std::move(holders), [&](size_t i, auto&& visit) { graph.forEachNodeHeld(i, visit); });

    // The rest is held only by itself: its containers are emptied and its functions give up what
    // they hold, all of them before anything they held is let go of. The objects among them go
    // with the cycles through them.
    std::vector<Value> dropped;
    for (size_t i = 0; i < graph.size(); ++i) {
        if (kept[i]) continue;
        auto& node = const_cast<Object&>(graph[i]);
        if (node.valueKind() == ValueKind::Function) static_cast<Function&>(node).giveUpOwned(dropped);
        else empty(node, dropped);
    }
    dropped.clear();

    std::vector<Ref<Object>> survivors;
    for (size_t i = 0; i < all.size(); ++i)
        if (kept[i] && all[i]->refCount() > 1) survivors.push_back(std::move(all[i]));
    all.clear();
    for (Ref<Object>& made : tracked_) survivors.push_back(std::move(made));
    tracked_ = std::move(survivors);
    nextCollection_ = std::max(kFirstCollection, 2 * tracked_.size());
    // Those made to start from that are gone (some with the cycles just freed) are forgotten.
    std::erase_if(madeToStartFrom_, [](const Weak<Object>& made) { return !made.get(); });
    nextCollectionFromMade_ = std::max(kFirstCollection, 2 * madeToStartFrom_.size());
    heldAtCollection_ = ScriptMemory::held();
    collecting_ = false;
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

struct CycleCollector::Reach {
    std::vector<const Object*> reached;
    std::vector<bool> kept;
};

CycleCollector::Reach CycleCollector::reach(const Object& root, HeldBy heldBy,
                                            const std::unordered_set<const Object*>& collectorsHold) {
    // Everything `root` reaches, each with what it holds of the others.
    Reach r{{&root}, {}};
    std::vector<std::vector<size_t>> holds;
    std::unordered_map<const Object*, size_t> at{{&root, 0}};
    for (size_t i = 0; i < r.reached.size(); ++i) {
        std::vector<size_t> held;
        const Visit visit = [&](const Object* o) {
            if (!o) return;
            auto [it, added] = at.emplace(o, r.reached.size());
            if (added) r.reached.push_back(o);
            held.push_back(it->second);
        };
        forEachHeld(*r.reached[i], visit);
        heldBy(*r.reached[i], visit);
        holds.push_back(std::move(held));
    }
    // Whatever is held from outside keeps what it reaches.
    std::vector<int64_t> holders(r.reached.size());
    for (size_t i = 0; i < r.reached.size(); ++i)
        holders[i] = r.reached[i]->refCount() - (collectorsHold.count(r.reached[i]) ? 1 : 0);
    r.kept = reachedFromOutside(std::move(holders), [&](size_t i, auto&& visit) {
        for (const size_t h : holds[i]) visit(h);
    });
    return r;
}

bool CycleCollector::heldOnlyThroughItself(const Object& root, HeldBy heldBy, const std::unordered_set<const Object*>& collectorsHold) {
    return !reach(root, heldBy, collectorsHold).kept[0];
}

bool CycleCollector::letGoIfHeldOnlyThroughItself(const Object& root, HeldBy heldBy,
                                                  const std::unordered_set<const Object*>& collectorsHold) {
    const Reach r = reach(root, heldBy, collectorsHold);
    if (r.kept[0]) return false;
    // Nothing outside reaches what is not kept: its containers are emptied in place.
    std::vector<Value> dropped;
    for (size_t i = 0; i < r.reached.size(); ++i)
        if (!r.kept[i]) empty(const_cast<Object&>(*r.reached[i]), dropped);
    return true;
}

}  // namespace rt
