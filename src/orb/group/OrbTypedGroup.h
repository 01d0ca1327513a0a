#pragma once

#include "orb/group/OrbGroup.h"

// A group of members of class T: the group's operations with T in place of OrbBasic. By name it
// is the one class "orb.group.OrbTypedGroup", whatever T is.
template <class T>
class OrbTypedGroup : public OrbGroup {
public:
    // The class of its members, for the reflection of the fields that hold the group.
    using EntryClass = T;
    using OrbGroup::OrbGroup;

    T* add(T* object) { return static_cast<T*>(OrbGroup::add(object)); }
    T* insert(int32_t position, T* object) { return static_cast<T*>(OrbGroup::insert(position, object)); }
    T* remove(T* object, bool splice = false) { return static_cast<T*>(OrbGroup::remove(object, splice)); }
    T* replace(T* oldObject, T* newObject) { return static_cast<T*>(OrbGroup::replace(oldObject, newObject)); }
    // The member in slot `index` when it is a T, else null.
    T* member(int32_t index) const { return dynamic_cast<T*>(memberAt(index)); }

    // A killed member of class T revived for reuse (in rotation, the next slot), or a new one
    // from `make()` (returning rt::Ref<T>) added to the group; null when the group refused the
    // new one (full, or at a size a script set) and nothing else holds it.
    template <class Make>
    T* recycle(Make make, bool revive = true) {
        rt::Value reused;
        if (takeForReuse(T::staticClass(), false, revive, reused)) return reused.template as<T>();
        rt::Ref<T> made = make();
        add(made.get());
        return made->refCount() > 1 ? made.get() : nullptr;
    }

    // Calls fn(T*) for the members of class T that qualify, as the group's walks do.
    template <class F>
    void forEachMember(F fn, bool recurse = false) {
        eachMember([&](OrbBasic* m) {
            if (T* t = dynamic_cast<T*>(m)) fn(t);
        }, recurse);
    }
    template <class F>
    void forEachAliveMember(F fn, bool recurse = false) {
        eachAlive([&](OrbBasic* m) {
            if (T* t = dynamic_cast<T*>(m)) fn(t);
        }, recurse);
    }
};
