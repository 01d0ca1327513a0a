#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "orb/OrbBasic.h"
#include "orb/group/OrbGroupMembership.h"
#include "orb/util/OrbSignal1.h"
#include "runtime/BoundedSort.h"
#include "runtime/ClassInfo.h"
#include "runtime/NestingGuard.h"
#include "runtime/WalkMark.h"

class OrbTypedGroupIterator;
namespace rt {
class KeyValueIterator;
}

// The ordered container of game objects, itself a game object, so groups nest (every state is
// one). It updates and draws its members, kills, revives and destroys them with itself, finds
// and sorts them, and recycles killed members instead of making new ones. With a maximum size,
// a full group hands out its members in rotation.
//
// `members` is the script-visible array; a slot may be null (left by `remove` without
// splicing). No object is a member twice. `length` counts the slots in use, null ones included.
// OrbTypedGroup<T> is the typed face of this class.
class OrbGroup : public OrbBasic {
    RT_CLASS(OrbGroup);

public:
    explicit OrbGroup(int32_t maxSize = 0);

    rt::Ref<rt::Array> members;
    int32_t maxSize = 0;
    int32_t length = 0;
    rt::Ref<OrbSignal1> _memberAdded;
    rt::Ref<OrbSignal1> _memberRemoved;
    // The slot `recycle` hands out next in a full group with a maximum size.
    int32_t _marker = 0;

    // Dispatched with each member that enters or leaves; made on first read.
    rt::Ref<OrbSignal1> get_memberAdded();
    rt::Ref<OrbSignal1> get_memberRemoved();

    // The object, added to the first null slot or the end; a full group returns it unadded.
    // Adding, inserting or replacing with the group itself or a group that holds it raises a
    // script error.
    OrbBasic* add(OrbBasic* object);
    OrbBasic* insert(int32_t position, OrbBasic* object);
    // The object, its slot made null (or cut out with `splice`); null when not a member.
    OrbBasic* remove(OrbBasic* object, bool splice = false);
    OrbBasic* replace(OrbBasic* oldObject, OrbBasic* newObject);
    // A member ready for reuse, or a new one made by `factory` (a function without arguments)
    // or else from `objectClass`; null when none can be made.
    rt::Value recycle(const rt::ClassInfo* objectClass = nullptr, const rt::Value& factory = {}, bool force = false,
                      bool revive = true);
    // Stable sort by `comparator(order, a, b)`, null slots included.
    void sort(const rt::Value& comparator, int32_t order = -1);
    template <class Compare>
    void sortBy(Compare compare, int32_t order = -1);

    OrbBasic* getFirstAvailable(const rt::ClassInfo* objectClass = nullptr, bool force = false);
    int32_t getFirstNull();
    OrbBasic* getFirstExisting();
    OrbBasic* getFirstAlive();
    OrbBasic* getFirstDead();
    rt::Value getFirst(const rt::Value& predicate);
    int32_t getFirstIndex(const rt::Value& predicate);
    rt::Value getLast(const rt::Value& predicate);
    int32_t getLastIndex(const rt::Value& predicate);
    // Counts; -1 when the group has no member at all.
    int32_t countLiving();
    int32_t countDead();
    // A random slot's content between the indices (inclusive); end 0 or below means `length`.
    rt::Value getRandom(int32_t startIndex = 0, int32_t endIndex = 0);
    bool any(const rt::Value& predicate);
    bool every(const rt::Value& predicate);

    // Calls the function with each qualifying member. With `recurse`, a qualifying member that
    // is a group is walked (the same way) before it is passed itself.
    void forEach(const rt::Value& function, bool recurse = false);
    void forEachAlive(const rt::Value& function, bool recurse = false);
    void forEachDead(const rt::Value& function, bool recurse = false);
    void forEachExists(const rt::Value& function, bool recurse = false);
    void forEachOfType(const rt::ClassInfo* objectClass, const rt::Value& function, bool recurse = false);
    // The same walks with a C++ function of OrbBasic*.
    template <class F>
    void eachMember(F&& fn, bool recurse = false);
    template <class F>
    void eachAlive(F&& fn, bool recurse = false);
    // Whether `test(member)` holds for any member, tried in order until one does; empty slots
    // are skipped.
    template <class Test>
    bool anyMember(Test test);

    // Empties the group without destroying; `memberRemoved` sees each member first.
    void clear();
    void killMembers();
    void reviveMembers();
    void kill() override;
    void revive() override;
    void update(double elapsed) override;
    void draw() override;
    // Destroys the signals and every member, and drops the member array.
    void destroy() override;
    // An empty group again that exists, after a `destroy` or with its member array taken away:
    // for a game that mends a group a script broke while the game still uses it.
    void renew();
    // Whether the object is what a `destroy` left behind, or lacks a part its class always holds
    // while it lives (a script may null one by name): a group without its member array, a sprite
    // group without its group, an object without its scroll factor. A group hands out no such
    // member for reuse.
    static bool spent(const OrbBasic* object);
    // Stores the absolute size; shrinking below `length` destroys the members beyond it.
    int32_t set_maxSize(int32_t size);
    // Makes room for `count` members, so that adding up to that many grows nothing.
    void reserve(size_t count);

    rt::Ref<OrbTypedGroupIterator> iterator(const rt::Value& filter = {});
    // (index, slot) pairs over the member array, null slots included, up to its length at each step.
    rt::Ref<rt::KeyValueIterator> keyValueIterator();

    // The group behind a game object: itself for a group, the inner group of a sprite group.
    static OrbGroup* resolveGroup(OrbBasic* object);
    // Raises a script error when the object is this group or holds it at any depth, which would
    // make the group its own member.
    void refuseCycle(OrbBasic* object) const;
    static OrbGroup* resolveSelectionGroup(const rt::Value& value);

    // The member in slot `index` when it is a game object, else null (also without a member array).
    OrbBasic* memberAt(int32_t index) const {
        return members && index >= 0 && index < members->length()
                   ? members->items[static_cast<size_t>(index)].as<OrbBasic>()
                   : nullptr;
    }

protected:
    rt::Array& memberArray() const;
    // memberArray for a lookup that walks every member. Native loops repeat such lookups once
    // per item they make or place (recycle, add into a free slot), so each counts its members
    // towards the script's budget (rt::ScriptWork::repeated): such a loop ends with the budget
    // however long the group grows.
    const rt::Array& membersToWalk() const;
    // The member `recycle` hands out without making one: true with it in `out` (null for an
    // emptied slot in rotation), false when a new member is to be made.
    bool takeForReuse(const rt::ClassInfo* objectClass, bool force, bool revive, rt::Value& out);

    // What walks a group's members; each may run inside another (a member's update may
    // destroy the group). `OwnDestroy` is a class's own destroy that walks more than the group's
    // (every slot whatever `length` says, lists of its own) before handing over to it.
    enum class WalkKind : uint8_t { Update = 1, Draw = 2, Kill = 4, Revive = 8, Destroy = 16, OwnDestroy = 32 };
    // Marks the group as being walked by one kind of walk while it lives (rt::WalkMark): false
    // when it already was, so a group that reaches itself through its members is walked once.
    class Walk : public rt::WalkMark {
    public:
        Walk(OrbGroup& group, WalkKind kind) noexcept : WalkMark(group, group.walking_, static_cast<uint8_t>(kind)) {}
    };

private:
    // Answers `add` and `insert` without walking the member array.
    OrbGroupMembership membership_;
    uint8_t walking_ = 0;  // WalkKind bits

    int32_t indexOf(const OrbBasic* object) const;
    rt::Value create(const rt::ClassInfo* objectClass, const rt::Value& factory);
    void dispatchAdded(OrbBasic* object);
    void dispatchRemoved(OrbBasic* object);
    // The signal in the member `name`, made on its first read.
    rt::Ref<OrbSignal1> signalMadeOnRead(rt::Ref<OrbSignal1>& signal, rt::Name name);
    static constexpr int kMaxWalkDepth = 256;
    // Walks the members: `descend(m)` says whether a member group is entered (with `recurse`),
    // `calls(m)` whether `fn` gets the member.
    template <class Descend, class Calls, class F>
    void traverse(const Descend& descend, const Calls& calls, F& fn, bool recurse);
};

template <class Descend, class Calls, class F>
void OrbGroup::traverse(const Descend& descend, const Calls& calls, F& fn, bool recurse) {
    // A group reaching itself through members pushed by a script ends the walk with a script error.
    static thread_local int depth = 0;
    rt::NestingGuard nesting(depth, kMaxWalkDepth);
    rt::Ref<rt::Array> walked(&memberArray());
    for (int32_t i = 0; i < walked->length(); ++i) {
        OrbBasic* m = walked->get(i).as<OrbBasic>();
        if (!m) continue;
        rt::Ref<OrbBasic> keep(m);
        if (recurse && descend(m))
            if (OrbGroup* inner = resolveGroup(m)) inner->traverse(descend, calls, fn, true);
        if (calls(m)) fn(m);
    }
}

template <class F>
void OrbGroup::eachMember(F&& fn, bool recurse) {
    const auto all = [](OrbBasic*) { return true; };
    traverse(all, all, fn, recurse);
}

template <class F>
void OrbGroup::eachAlive(F&& fn, bool recurse) {
    const auto living = [](OrbBasic* m) { return m->exists && m->alive; };
    traverse(living, living, fn, recurse);
}

template <class Test>
bool OrbGroup::anyMember(Test test) {
    const rt::Ref<rt::Array> walked = members;
    for (int32_t i = 0; walked && i < walked->length(); ++i)
        if (OrbBasic* member = walked->get(i).as<OrbBasic>(); member && test(member)) return true;
    return false;
}

template <class Compare>
void OrbGroup::sortBy(Compare compare, int32_t order) {
    // Held across the sort: a comparator may set another member list.
    const rt::Ref<rt::Array> list(&memberArray());
    rt::boundedSort(list->items, [&](const rt::Value& a, const rt::Value& b) { return compare(order, a, b) < 0; });
}
