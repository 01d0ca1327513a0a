// No class of the reflection keeps an object of a class that keeps it back: of a parent and a
// child that name each other's class, one side must hold the other weakly (rt::Weak), or the two
// keep each other alive once a script drops them without destroy.

#include <gtest/gtest.h>

#include <string>

#include "runtime/ClassInfo.h"

namespace {

// The classes a member of `c` itself (not of its bases) owns an object of.
template <class Visit>
void forEachOwned(const rt::ClassInfo& c, Visit visit) {
    for (const rt::Member& m : c.ownInstanceMembers())
        if (m.objectField == rt::Member::ObjectField::Owning && m.objectClass)
            if (const rt::ClassInfo* held = m.objectClass(); held && held != &c) visit(m, *held);
}

TEST(TwoWayLinksTest, NoParentAndChildOwnEachOther) {
    for (const rt::ClassInfo* parent : rt::ClassInfo::all()) {
        if (parent->isInterface()) continue;
        forEachOwned(*parent, [&](const rt::Member& down, const rt::ClassInfo& child) {
            forEachOwned(child, [&](const rt::Member& up, const rt::ClassInfo& held) {
                EXPECT_NE(&held, parent) << parent->name() << "." << down.name.str() << " and " << child.name() << "."
                                         << up.name.str() << " own each other";
            });
        });
    }
}

}  // namespace
