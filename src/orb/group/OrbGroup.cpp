/*
 * Keeps an ordered array of game objects and passes updates, drawing, killing, reviving and
 * destruction on to them. The array may hold null slots: a removal without splicing leaves one,
 * and a later add fills the first before the array grows. `length` is a count apart from the
 * array's own size, while membership_ answers whether an object is already in. Loops that run
 * member or script code hold a reference to the array and read its size again at each step, since
 * that code may change the group. The calls passed down to members open a Walk first and do
 * nothing when it refuses.
 */
#include "orb/group/OrbGroup.h"

#include <algorithm>
#include <cstdlib>
#include <typeinfo>
#include <unordered_set>

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/math/OrbRandom.h"
#include "orb/group/OrbTypedGroupIterator.h"
#include "orb/group/OrbTypedSpriteGroup.h"
#include "runtime/KeyValueIterator.h"
#include "orb/util/OrbArrayUtil.h"
#include "orb/util/OrbDestroyUtil.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Numbers.h"
#include "runtime/ScriptChanges.h"
#include "runtime/ScriptLoad.h"
#include "runtime/ScriptWork.h"

namespace {

// The size's magnitude; the integer minimum, which has none in range, gives the maximum.
int32_t absSize(int32_t size) { return size == INT32_MIN ? INT32_MAX : size < 0 ? -size : size; }

bool test(const rt::Value& predicate, OrbBasic* member) { return rt::callValue(predicate, rt::Value(member)).toBool(); }

// The member as a basic, for the loops that run every frame. A reflected class's registered
// bases are C++ bases of it, so a walk up the member's classes stands in for a dynamic cast.
OrbBasic* basicOf(const rt::Value& member) {
    // A value without an object or without class info takes the general cast. The static cast
    // below is valid only because the subclass test has passed.
    rt::Object* object = member.rawObject();
    const rt::ClassInfo* info = object ? object->classInfo() : nullptr;
    if (!info) return member.as<OrbBasic>();
    return info->isSubclassOf(OrbBasic::staticClass()) ? static_cast<OrbBasic*>(object) : nullptr;
}

// basicOf the slot's member (null outside the array). `known` is the C++ type of the last
// member found to be a game object: the members of a group mostly share it, and one of that
// type is one without the walk.
OrbBasic* basicAt(const rt::Array& members, int32_t index, const std::type_info*& known) {
    // Equal type_info addresses mean equal types, so the short cut cannot give a wrong cast.
    // Should one type have two type_info objects, the comparison fails and the full check merely
    // runs again.
    if (index < 0 || index >= members.length()) return nullptr;
    const rt::Value& member = members.items[static_cast<size_t>(index)];
    rt::Object* object = member.rawObject();
    if (object && &typeid(*object) == known) return static_cast<OrbBasic*>(object);
    OrbBasic* basic = basicOf(member);
    // Remembered only after a successful check, so the type of a member that is no game object
    // never reaches the static cast above.
    if (basic) known = &typeid(*object);
    return basic;
}

}  // namespace

// The sign of the size is dropped: -5 limits the group to 5 members, and 0 means no limit. The
// type mark is what resolveGroup goes by.
OrbGroup::OrbGroup(int32_t maxSize) : members(rt::make<rt::Array>()) {
    set_maxSize(absSize(maxSize));
    orbType = TYPE_GROUP;
}

// The array is null between destroy and renew; callers that need it get a null reference error
// here instead of using a null pointer.
rt::Array& OrbGroup::memberArray() const {
    if (!members) rt::throwNullReference();
    return *members;
}

// Counts the whole array as work before the walk starts, even if the search then ends at its first
// slot.
const rt::Array& OrbGroup::membersToWalk() const {
    const rt::Array& array = memberArray();
    rt::ScriptWork::repeated().step(array.items.size());
    return array;
}

rt::Ref<OrbSignal1> OrbGroup::get_memberAdded() { return signalMadeOnRead(_memberAdded, rt::Name("_memberAdded")); }

rt::Ref<OrbSignal1> OrbGroup::get_memberRemoved() { return signalMadeOnRead(_memberRemoved, rt::Name("_memberRemoved")); }

// The read that makes the signal writes the group's member: a script's read is told as a change
// of that member, so that the signal it made, with whatever it added to it, goes once the script
// has ended, and the group is as the game had it.
rt::Ref<OrbSignal1> OrbGroup::signalMadeOnRead(rt::Ref<OrbSignal1>& signal, rt::Name name) {
    if (!signal) {
        const rt::ClassInfo* info = classInfo();
        const rt::ScriptChanges::Change change(this, info ? info->findInstance(name) : nullptr);
        signal = rt::make<OrbSignal1>();
    }
    return signal;
}

// Reads the field and not the getter, so a group whose signal was never asked for does not make
// one just to dispatch it.
void OrbGroup::dispatchAdded(OrbBasic* object) {
    if (_memberAdded) _memberAdded->dispatch1(rt::Value(object));
}

void OrbGroup::dispatchRemoved(OrbBasic* object) {
    if (_memberRemoved) _memberRemoved->dispatch1(rt::Value(object));
}

// Compares by identity and gives the first match. Callers here rule out null beforehand, as a null
// pointer is no member to look for.
int32_t OrbGroup::indexOf(const OrbBasic* object) const {
    const auto& items = memberArray().items;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].rawObject() == object) return static_cast<int32_t>(i);
    return -1;
}

// Tries in turn the cycle check, the duplicate check, the first null slot and the end of the
// array. The object is also returned when it was already in or the group is full, so a non-null
// result does not prove that it was added.
OrbBasic* OrbGroup::add(OrbBasic* object) {
    if (!object) {
        OrbG::log->warn("Cannot add a `null` object to a OrbGroup.");
        return nullptr;
    }
    refuseCycle(object);
    rt::Array& array = memberArray();
    if (membership_.contains(array, object)) return object;
    // Filling a hole comes before the size limit: with maxSize 3 and slots a, null, c, a new
    // member goes into slot 1 although `length` is already 3.
    const int32_t free = membership_.hasNullSlot(array) ? getFirstNull() : -1;
    if (free >= 0) {
        array.items[static_cast<size_t>(free)] = rt::Value(object);
        // The hole may lie beyond `length`; filling slot 4 while `length` is 2 raises it to 5, so
        // that update reaches the new member.
        if (free >= length) length = free + 1;
        membership_.entered(array, object);
        dispatchAdded(object);
        return object;
    }
    if (maxSize > 0 && length >= maxSize) return object;
    array.push(rt::Value(object));
    length = rt::saturatingAdd(length, 1);
    // Recorded before the signal goes out, so a listener that adds the same object again is
    // stopped by the duplicate check.
    membership_.entered(array, object);
    dispatchAdded(object);
    return object;
}

void OrbGroup::reserve(size_t count) {
    if (!members) return;
    members->items.reserve(count);
    membership_.reserve(count);
}

// Unlike add, this looks for a hole only at the asked position. With the limit reached and that
// slot taken, the object comes back without being inserted, even if another slot is null.
OrbBasic* OrbGroup::insert(int32_t position, OrbBasic* object) {
    if (!object) {
        OrbG::log->warn("Cannot insert a `null` object into a OrbGroup.");
        return nullptr;
    }
    refuseCycle(object);
    rt::Array& array = memberArray();
    if (membership_.contains(array, object)) return object;
    auto& items = array.items;
    // A null slot inside both `length` and the array is filled in place: nothing moves and
    // `length` stays as it is.
    if (position >= 0 && position < length && position < array.length() &&
        items[static_cast<size_t>(position)].isNull()) {
        items[static_cast<size_t>(position)] = rt::Value(object);
        membership_.entered(array, object);
        dispatchAdded(object);
        return object;
    }
    if (maxSize > 0 && length >= maxSize) return object;
    // A negative position counts back from the end. The members after it move up one.
    int32_t at = position < 0 ? std::max(0, array.length() + position) : std::min(position, array.length());
    // With five slots, position -2 gives slot 3, -9 gives 0 and 8 gives 5, which appends. The work
    // counted is the number of members that move up, 2 in the first case.
    rt::ScriptWork::repeated().step(static_cast<size_t>(array.length() - at));
    items.insert(items.begin() + at, rt::Value(object));
    length = rt::saturatingAdd(length, 1);
    membership_.entered(array, object);
    dispatchAdded(object);
    return object;
}

// Gives null when the object is null or not in the group, or when the group has no array; no
// signal is sent then.
OrbBasic* OrbGroup::remove(OrbBasic* object, bool splice) {
    if (!members) return nullptr;
    const int32_t i = object ? indexOf(object) : -1;
    if (i < 0) return nullptr;
    // The array may hold the last reference to the object, which must outlive its slot until the
    // listeners have been told.
    rt::Ref<OrbBasic> keep(object);
    rt::Array& array = *members;
    membership_.sync(array);
    // Removing b from a, b, c with splice leaves a, c and a `length` of 2. Without it the slots
    // are a, null, c and `length` stays 3, so the other members keep their indices and add can use
    // the hole.
    if (splice) {
        array.items.erase(array.items.begin() + i);
        length = rt::saturatingAdd(length, -1);
    } else {
        array.items[static_cast<size_t>(i)] = rt::Value();
    }
    membership_.left(array, object);
    dispatchRemoved(object);
    return object;
}

// The new object takes over the old one's index, so neither `length` nor the size limit comes into
// play. The cycle check runs before the first change, and a refusal leaves the group as it was.
OrbBasic* OrbGroup::replace(OrbBasic* oldObject, OrbBasic* newObject) {
    const int32_t i = oldObject ? indexOf(oldObject) : -1;
    if (i < 0) return nullptr;
    refuseCycle(newObject);
    rt::Ref<OrbBasic> keep(oldObject);
    rt::Array& array = *members;
    membership_.sync(array);
    array.items[static_cast<size_t>(i)] = rt::Value(newObject);
    membership_.left(array, oldObject);
    membership_.entered(array, newObject);
    // Both signals wait until the swap is complete: a listener told of the removal already finds
    // the new object in the slot.
    dispatchRemoved(oldObject);
    dispatchAdded(newObject);
    return newObject;
}

// A factory takes precedence over the class, and with neither the result is null. Something made
// that is not a game object reaches add as null, which logs a warning and returns null. In a full
// group the new object is still returned, though it did not become a member.
rt::Value OrbGroup::create(const rt::ClassInfo* objectClass, const rt::Value& factory) {
    rt::Value made;
    if (!factory.isNull()) made = rt::callValue(factory);
    else if (objectClass) made = objectClass->construct({});
    else return rt::Value();
    return rt::Value(add(made.as<OrbBasic>()));
}

// False tells the caller to create a member. A limited group does so until `length` reaches
// maxSize and then hands out its slots in rotation, without looking at the class, at `force` or at
// whether the member is in use. An unlimited group looks for a member that no longer exists.
bool OrbGroup::takeForReuse(const rt::ClassInfo* objectClass, bool force, bool revive, rt::Value& out) {
    if (maxSize > 0) {
        if (length < maxSize) return false;
        // In rotation the slot at the marker is handed out whatever it holds; a slot emptied
        // by `remove` gives null.
        out = memberArray().get(_marker);
        // The marker moves on after its slot is read and wraps at the limit, so maxSize 3 gives
        // slots 0, 1, 2, 0.
        if (++_marker >= maxSize) _marker = 0;
        if (auto* m = out.as<OrbBasic>()) {
            // What the taker rewrites of it after taking is seen as its revival is.
            rt::ScriptChanges::membersWriting(*m);
            if (revive) m->revive();
        }
        return true;
    }
    OrbBasic* m = getFirstAvailable(objectClass, force);
    if (!m) return false;
    // The member is taken up anew: what a script's call had it rewrite is given back with the rest.
    rt::ScriptChanges::membersWriting(*m);
    if (revive) m->revive();
    out = rt::Value(m);
    return true;
}

// A null slot met in rotation counts as taken, so null is returned then and nothing is created.
rt::Value OrbGroup::recycle(const rt::ClassInfo* objectClass, const rt::Value& factory, bool force, bool revive) {
    rt::Value reused;
    return takeForReuse(objectClass, force, revive, reused) ? reused : create(objectClass, factory);
}

// The comparator gets the order first and then the two members. A null answer raises an error and
// is not read as a number.
void OrbGroup::sort(const rt::Value& comparator, int32_t order) {
    sortBy(
        [&](int32_t o, const rt::Value& a, const rt::Value& b) {
            rt::Value r = rt::callValue(comparator, o, a, b);
            if (r.isNull()) rt::throwNullReference();
            return r.toInt();
        },
        order);
}

// A class alone also accepts its subclasses, while `force` narrows the match to the exact class by
// name. With `force` and no class nothing matches, so recycle goes on to create. Destroyed members
// are passed over, as they cannot be revived into use.
OrbBasic* OrbGroup::getFirstAvailable(const rt::ClassInfo* objectClass, bool force) {
    for (const rt::Value& v : membersToWalk().items) {
        auto* m = v.as<OrbBasic>();
        if (!m || m->exists || spent(m)) continue;
        if (objectClass && !rt::isInstanceOf(v, objectClass)) continue;
        if (force && (!objectClass || m->classInfo()->name() != objectClass->name())) continue;
        return m;
    }
    return nullptr;
}

int32_t OrbGroup::getFirstNull() {
    const auto& items = membersToWalk().items;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].isNull()) return static_cast<int32_t>(i);
    return -1;
}

OrbBasic* OrbGroup::getFirstExisting() {
    for (const rt::Value& v : membersToWalk().items)
        if (auto* m = v.as<OrbBasic>(); m && m->exists) return m;
    return nullptr;
}

OrbBasic* OrbGroup::getFirstAlive() {
    for (const rt::Value& v : membersToWalk().items)
        if (auto* m = v.as<OrbBasic>(); m && m->exists && m->alive) return m;
    return nullptr;
}

// Only `alive` is read, so a dead member that still exists is found too.
OrbBasic* OrbGroup::getFirstDead() {
    for (const rt::Value& v : membersToWalk().items)
        if (auto* m = v.as<OrbBasic>(); m && !m->alive) return m;
    return nullptr;
}

// The predicate may run script code that changes the group, hence the held array and the walk by
// index. Null slots are skipped, so the predicate is never called with null.
int32_t OrbGroup::getFirstIndex(const rt::Value& predicate) {
    rt::Ref<rt::Array> walked(&memberArray());
    for (int32_t i = 0; i < walked->length(); ++i)
        if (auto* m = walked->get(i).as<OrbBasic>(); m && test(predicate, m)) return i;
    return -1;
}

rt::Value OrbGroup::getFirst(const rt::Value& predicate) { return members->get(getFirstIndex(predicate)); }

int32_t OrbGroup::getLastIndex(const rt::Value& predicate) {
    rt::Ref<rt::Array> walked(&memberArray());
    for (int32_t i = walked->length() - 1; i >= 0; --i)
        if (auto* m = walked->get(i).as<OrbBasic>(); m && test(predicate, m)) return i;
    return -1;
}

rt::Value OrbGroup::getLast(const rt::Value& predicate) { return members->get(getLastIndex(predicate)); }

// The result is -1 when the group holds no member at all, and 0 when it has members but none that
// is both existing and alive. Two null slots give -1; a single dead member gives 0.
int32_t OrbGroup::countLiving() {
    int32_t count = -1;
    for (const rt::Value& v : membersToWalk().items) {
        if (auto* m = v.as<OrbBasic>()) {
            if (count < 0) count = 0;
            if (m->exists && m->alive) ++count;
        }
    }
    return count;
}

// Uses the same -1 and 0 as countLiving, but the two counts need not add up to the number of
// members: one that is alive but does not exist is in neither.
int32_t OrbGroup::countDead() {
    int32_t count = -1;
    for (const rt::Value& v : membersToWalk().items) {
        if (auto* m = v.as<OrbBasic>()) {
            if (count < 0) count = 0;
            if (!m->alive) ++count;
        }
    }
    return count;
}

// An end of 0 or less stands for `length`, and a negative start for 0, so the arguments 0, 0 cover
// the whole group.
rt::Value OrbGroup::getRandom(int32_t startIndex, int32_t endIndex) {
    if (startIndex < 0) startIndex = 0;
    if (endIndex <= 0) endIndex = length;
    return OrbG::random->getObject(memberArray().items, nullptr, startIndex, endIndex);
}

bool OrbGroup::any(const rt::Value& predicate) { return getFirstIndex(predicate) >= 0; }

// True for a group without members, and the walk ends at the first member that fails.
bool OrbGroup::every(const rt::Value& predicate) {
    rt::Ref<rt::Array> walked(&memberArray());
    for (int32_t i = 0; i < walked->length(); ++i)
        if (auto* m = walked->get(i).as<OrbBasic>(); m && !test(predicate, m)) return false;
    return true;
}

void OrbGroup::forEach(const rt::Value& function, bool recurse) {
    eachMember([&](OrbBasic* m) { rt::callValue(function, rt::Value(m)); }, recurse);
}

void OrbGroup::forEachAlive(const rt::Value& function, bool recurse) {
    eachAlive([&](OrbBasic* m) { rt::callValue(function, rt::Value(m)); }, recurse);
}

// Takes members by `alive` alone, whether or not they exist. The same test is passed for both of
// the traversal's conditions.
void OrbGroup::forEachDead(const rt::Value& function, bool recurse) {
    const auto dead = [](OrbBasic* m) { return !m->alive; };
    auto call = [&](OrbBasic* m) { rt::callValue(function, rt::Value(m)); };
    traverse(dead, dead, call, recurse);
}

void OrbGroup::forEachExists(const rt::Value& function, bool recurse) {
    const auto existing = [](OrbBasic* m) { return m->exists; };
    auto call = [&](OrbBasic* m) { rt::callValue(function, rt::Value(m)); };
    traverse(existing, existing, call, recurse);
}

// Here the two conditions differ: the first accepts every member and the second is the type test,
// which also accepts subclasses.
void OrbGroup::forEachOfType(const rt::ClassInfo* objectClass, const rt::Value& function, bool recurse) {
    const auto all = [](OrbBasic*) { return true; };
    const auto ofType = [&](OrbBasic* m) { return rt::isInstanceOf(rt::Value(m), objectClass); };
    auto call = [&](OrbBasic* m) { rt::callValue(function, rt::Value(m)); };
    traverse(all, ofType, call, recurse);
}

// `length` drops to 0 first and the array is emptied last, so listeners see a count of 0 while the
// slots are still filled. The walk is skipped when there is no signal to send.
void OrbGroup::clear() {
    length = 0;
    if (_memberRemoved) {
        rt::Ref<rt::Array> walked(&memberArray());
        for (int32_t i = 0; i < walked->length(); ++i)
            if (auto* m = walked->get(i).as<OrbBasic>()) dispatchRemoved(m);
    }
    OrbArrayUtil::clearArray(&memberArray());
}

// Members that already do not exist are left alone, so they are not killed twice. Each one is held
// while it runs, as its kill may take it out of the group.
void OrbGroup::killMembers() {
    Walk walk(*this, WalkKind::Kill);
    if (!walk) return;
    rt::Ref<rt::Array> walked(&memberArray());
    for (int32_t i = 0; i < walked->length(); ++i)
        if (const rt::Ref<OrbBasic> m(walked->get(i).as<OrbBasic>()); m && m->exists) m->kill();
}

// The counterpart of killMembers: only members that do not exist are revived, and the others keep
// their state.
void OrbGroup::reviveMembers() {
    Walk walk(*this, WalkKind::Revive);
    if (!walk) return;
    rt::Ref<rt::Array> walked(&memberArray());
    for (int32_t i = 0; i < walked->length(); ++i)
        if (const rt::Ref<OrbBasic> m(walked->get(i).as<OrbBasic>()); m && !m->exists) m->revive();
}

// Members go first and the group itself last. Calling killMembers alone leaves the group's own
// state untouched.
void OrbGroup::kill() {
    killMembers();
    OrbBasic::kill();
}

void OrbGroup::revive() {
    reviveMembers();
    OrbBasic::revive();
}

void OrbGroup::update(double elapsed) {
    Walk walk(*this, WalkKind::Update);
    if (!walk) return;
    rt::Ref<rt::Array> walked(&memberArray());
    // Starts out null, so the first member takes the full type check and later ones of its type
    // skip it.
    const std::type_info* known = nullptr;
    // Within the array too: a script may have set `length` to anything.
    // Each member's update is the work of the script that changed it lately or made it, none once
    // its maker was stopped (rt::MadeBy). Each member is held while it runs: its code may take it
    // out of the group.
    const rt::ScriptLoad::Settling settling;
    // The bound is worked out again at each step: `length` 10 over three slots visits three, and
    // `length` 2 over five slots visits only the first two. A member appended during the walk is
    // updated in the same pass.
    for (int32_t i = 0; i < std::min(length, walked->length()); ++i) {
        const rt::Ref<OrbBasic> m(basicAt(*walked, i, known));
        if (m && m->exists && m->active) m->madeBy.work([&] { m->update(elapsed); });
    }
}

// Goes over the whole array whatever `length` says, so a member beyond the count is drawn though
// it is not updated.
void OrbGroup::draw() {
    Walk walk(*this, WalkKind::Draw);
    if (!walk) return;
    rt::Ref<rt::Array> previous = OrbCamera::_defaultCameras;
    // A group with cameras of its own makes them the default while its members draw; otherwise the
    // list set by the caller stays in force.
    if (rt::Ref<rt::Array> own = get_cameras()) OrbCamera::_defaultCameras = own;
    // Putting the old list back in a destructor also covers a member's draw that throws; otherwise
    // the group's cameras would stay the default for whatever is drawn next.
    struct Restore {
        rt::Ref<rt::Array>& slot;
        rt::Ref<rt::Array> value;
        ~Restore() { slot = std::move(value); }
    } restore{OrbCamera::_defaultCameras, std::move(previous)};
    rt::Ref<rt::Array> walked(&memberArray());
    const std::type_info* known = nullptr;
    const rt::ScriptLoad::Settling settling;
    for (int32_t i = 0; i < walked->length(); ++i) {
        const rt::Ref<OrbBasic> m(basicAt(*walked, i, known));
        if (m && m->exists && m->visible) m->madeBy.work([&] { m->draw(); });
    }
}

// The group's own state and its signals go before the members. With no array left, as after an
// earlier destroy, the member part is skipped.
void OrbGroup::destroy() {
    Walk walk(*this, WalkKind::Destroy);
    if (!walk) return;
    OrbBasic::destroy();
    _memberAdded = OrbDestroyUtil::destroy(_memberAdded);
    _memberRemoved = OrbDestroyUtil::destroy(_memberRemoved);
    if (!members) return;
    rt::Ref<rt::Array> walked = members;
    // Within the array too: a script may have set `length` to anything.
    for (int32_t i = 0; i < std::min(length, walked->length()); ++i)
        if (const rt::Ref<OrbBasic> m{walked->get(i).as<OrbBasic>()}) m->destroy();
    // The array stays reachable until the last member has been destroyed. Its absence afterwards
    // marks the group as spent.
    members = nullptr;
    membership_ = {};
}

// Makes a destroyed group usable again with a fresh empty array. The size limit and the rotation
// marker are not touched here.
void OrbGroup::renew() {
    members = rt::make<rt::Array>();
    length = 0;
    membership_ = {};
    set_exists(true);
}

// Tells a destroyed member by what it lacks: a group its array, a sprite group its inner group or
// that group's array, a placed object its scroll factor. Members of other kinds never count as
// spent.
bool OrbGroup::spent(const OrbBasic* object) {
    if (const auto* group = dynamic_cast<const OrbGroup*>(object)) return !group->members;
    if (const auto* sprites = dynamic_cast<const OrbTypedSpriteGroup*>(object))
        return !sprites->group || !sprites->group->members;
    const auto* placed = dynamic_cast<const OrbObject*>(object);
    return placed && !placed->scrollFactor;
}

// Zero lifts the limit and cuts nothing. The marker goes back to 0 when it falls outside the new
// range, since rotation reads the slot it points at.
int32_t OrbGroup::set_maxSize(int32_t size) {
    maxSize = absSize(size);
    if (_marker >= maxSize) _marker = 0;
    if (maxSize == 0 || !members || maxSize >= length) return maxSize;
    // The members beyond the new size leave, in index order, and are destroyed.
    while (maxSize < length && members && maxSize < members->length()) {
        // The same index is cut each time: with maxSize 3 and slots a to e, d leaves first, e
        // moves into slot 3 and leaves next. `cut` keeps the member through its signal and its
        // destroy, and the loop's condition is checked anew because either may change the group.
        const rt::Value cut = members->items[static_cast<size_t>(maxSize)];
        members->items.erase(members->items.begin() + maxSize);
        if (auto* m = cut.as<OrbBasic>()) {
            dispatchRemoved(m);
            m->destroy();
        }
        length = rt::saturatingAdd(length, -1);
    }
    // Slots counted past the array (a script may have set `length` to anything) hold nothing.
    length = std::min(length, maxSize);
    return maxSize;
}

// The iterator is given a reference to the group's own array, and asking for one on a group
// without an array raises an error.
rt::Ref<OrbTypedGroupIterator> OrbGroup::iterator(const rt::Value& filter) {
    return rt::make<OrbTypedGroupIterator>(rt::Ref<rt::Array>(&memberArray()), filter);
}

rt::Ref<rt::KeyValueIterator> OrbGroup::keyValueIterator() {
    return rt::make<rt::KeyValueIterator>(rt::Value(rt::Ref<rt::Array>(&memberArray())));
}

// Goes by the type mark, so a plain group gives itself, a sprite group its inner group, and
// anything else, null included, gives null.
OrbGroup* OrbGroup::resolveGroup(OrbBasic* object) {
    if (!object) return nullptr;
    if (object->orbType == TYPE_GROUP) return dynamic_cast<OrbGroup*>(object);
    // A sprite group's members live in its inner group; interned once, as overlap tests ask
    // for every member of every group.
    static const rt::Name innerGroup("group");
    if (object->orbType == TYPE_SPRITEGROUP) return rt::getField(rt::Value(object), innerGroup).as<OrbGroup>();
    return nullptr;
}

// Searches downwards from the candidate and throws if it reaches this group, which would otherwise
// be walked from inside itself. If A holds B, then adding A to B finds B among A's members and is
// refused; adding a group to itself fails at once. Each group is expanded only once, so the search
// ends even when other groups already form a loop.
void OrbGroup::refuseCycle(OrbBasic* object) const {
    std::vector<const OrbGroup*> pending;
    std::unordered_set<const OrbGroup*> seen;
    const auto reach = [&](OrbBasic* basic) {
        // The cast finds groups whatever their type mark says; resolveGroup then covers sprite
        // groups through their inner group.
        const OrbGroup* group = dynamic_cast<OrbGroup*>(basic);
        if (!group) group = resolveGroup(basic);
        if (group && seen.insert(group).second) pending.push_back(group);
    };
    reach(object);
    while (!pending.empty()) {
        const OrbGroup* group = pending.back();
        pending.pop_back();
        if (group == this) throw rt::Error(rt::Value("A group cannot become its own member."));
        if (!group->members) continue;
        for (const rt::Value& member : group->members->items) reach(member.as<OrbBasic>());
    }
}

OrbGroup* OrbGroup::resolveSelectionGroup(const rt::Value& value) { return resolveGroup(value.as<OrbBasic>()); }

RT_REFLECT(OrbGroup, "orb.group.OrbTypedGroup", OrbBasic) {
    r.construct([](rt::Args a) { return rt::make<OrbGroup>(rt::toInt32(a.num(0))); });
    r.field("members", &OrbGroup::members);
    // Writes go through the setter, so a script that lowers the limit also cuts the members beyond
    // it. `length` is a plain field, which a script can change without touching the array.
    r.property("maxSize", &OrbGroup::maxSize, nullptr, &OrbGroup::set_maxSize);
    r.field("length", &OrbGroup::length);
    r.property("memberAdded", &OrbGroup::get_memberAdded);
    r.property("memberRemoved", &OrbGroup::get_memberRemoved);
    r.field("_memberAdded", &OrbGroup::_memberAdded);
    r.field("_memberRemoved", &OrbGroup::_memberRemoved);
    r.field("_marker", &OrbGroup::_marker);
    r.method("add", &OrbGroup::add);
    r.method("insert", &OrbGroup::insert);
    // The values in braces are the defaults of the trailing arguments: a script's plain `remove`
    // leaves a null slot, and a plain `recycle` revives what it takes and does not ask for an
    // exact class.
    r.method("remove", &OrbGroup::remove, {false});
    r.method("replace", &OrbGroup::replace);
    r.method("recycle", &OrbGroup::recycle, {rt::Value(), rt::Value(), false, true});
    r.method("sort", &OrbGroup::sort, {-1});
    r.method("getFirst", &OrbGroup::getFirst);
    // A second script name for the same search.
    r.method("getFirstHelper", &OrbGroup::getFirst);
    r.method("getFirstIndex", &OrbGroup::getFirstIndex);
    r.method("getFirstNull", &OrbGroup::getFirstNull);
    r.method("getFirstAvailable", &OrbGroup::getFirstAvailable, {rt::Value(), false});
    r.method("getFirstExisting", &OrbGroup::getFirstExisting);
    r.method("getFirstAlive", &OrbGroup::getFirstAlive);
    r.method("getFirstDead", &OrbGroup::getFirstDead);
    r.method("getLast", &OrbGroup::getLast);
    r.method("getLastIndex", &OrbGroup::getLastIndex);
    r.method("countLiving", &OrbGroup::countLiving);
    r.method("countDead", &OrbGroup::countDead);
    r.method("getRandom", &OrbGroup::getRandom, {0, 0});
    r.method("any", &OrbGroup::any);
    r.method("every", &OrbGroup::every);
    r.method("forEach", &OrbGroup::forEach, {false});
    r.method("forEachAlive", &OrbGroup::forEachAlive, {false});
    r.method("forEachDead", &OrbGroup::forEachDead, {false});
    r.method("forEachExists", &OrbGroup::forEachExists, {false});
    r.method("forEachOfType", &OrbGroup::forEachOfType, {false});
    r.method("clear", &OrbGroup::clear);
    r.method("killMembers", &OrbGroup::killMembers);
    r.method("reviveMembers", &OrbGroup::reviveMembers);
    r.method("kill", &OrbGroup::kill);
    r.method("revive", &OrbGroup::revive);
    r.method("update", &OrbGroup::update);
    r.method("draw", &OrbGroup::draw);
    r.method("destroy", &OrbGroup::destroy);
    r.method("renew", &OrbGroup::renew);
    r.method("iterator", &OrbGroup::iterator, {rt::Value()});
    r.method("keyValueIterator", &OrbGroup::keyValueIterator);
    r.staticMethod("resolveGroup", &OrbGroup::resolveGroup);
    r.staticMethod("resolveSelectionGroup", &OrbGroup::resolveSelectionGroup);
}
