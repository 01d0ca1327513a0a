// No class of the reflection keeps an object of a class that keeps it back: of a parent and a
// child that name each other's class, one side must hold the other weakly (rt::Weak), or the two
// keep each other alive once a script drops them without destroy. A member keeps objects by a
// field of their class or by a list or map of them (a vector or map of Refs, a typed group).

#include <gtest/gtest.h>

#include <string>

#include "runtime/ClassInfo.h"

namespace {

// The classes a member of `c` itself (not of its bases) owns objects of, alone or in a list (a
// typed group is both: the group, and its members).
template <class Visit>
void forEachOwned(const rt::ClassInfo& c, Visit visit) {
    for (const rt::Member& m : c.ownInstanceMembers()) {
        const rt::ClassInfo* alone = m.objectField == rt::Member::ObjectField::Owning && m.objectClass ? m.objectClass() : nullptr;
        const rt::ClassInfo* inList = m.entryClass ? m.entryClass() : nullptr;
        for (const rt::ClassInfo* held : {alone, inList})
            if (held && held != &c) visit(m, *held);
    }
}

TEST(TwoWayLinksTest, NoParentAndChildOwnEachOther) {
    for (const rt::ClassInfo* parent : rt::ClassInfo::all()) {
        if (parent->isInterface()) continue;
        forEachOwned(*parent, [&](const rt::Member& down, const rt::ClassInfo& child) {
            // The child's own members and those of its bases.
            for (const rt::ClassInfo* k = &child; k; k = k->super())
                forEachOwned(*k, [&](const rt::Member& up, const rt::ClassInfo& held) {
                    EXPECT_NE(&held, parent) << parent->name() << "." << down.name.str() << " and " << k->name() << "."
                                             << up.name.str() << " own each other";
                });
        });
    }
}

}  // namespace
