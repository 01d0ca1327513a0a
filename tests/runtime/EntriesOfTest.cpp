#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/EntriesOf.h"
#include "runtime/Weak.h"

namespace rt::test {
namespace {

// The objects walked, and a class derived from theirs, whose objects are theirs too.
struct Thing : Object {
    int32_t visits = 0;
};
struct Derived : Thing {};

Ref<Array> listOf(std::initializer_list<Value> items) { return make<Array>(items); }

// Only the entries of the class are visited, the derived class's included, whatever else a script
// put around them; a null list has none.
TEST(EntriesOf, VisitsOnlyTheEntriesOfTheClass) {
    const Ref<Thing> first = make<Thing>();
    const Ref<Derived> second = make<Derived>();
    const Ref<Array> list = listOf({Value(), Value(5), Value(first), Value("text"), Value(listOf({})), Value(second),
                                    Value(3.5), Value(true)});
    std::vector<Thing*> visited;
    for (Thing& entry : entriesOf<Thing>(list)) visited.push_back(&entry);
    EXPECT_EQ(visited, (std::vector<Thing*>{first.get(), static_cast<Thing*>(second.get())}));
    for (Thing& entry : entriesOf<Thing>(Ref<Array>())) ADD_FAILURE() << &entry;
    for (Thing& entry : entriesOf<Thing>(listOf({Value(), Value(1)}))) ADD_FAILURE() << &entry;
}

// A visit may change the list it walks: what it appends is reached, the entry at the next
// position is the next one visited, and emptying the list ends the walk.
TEST(EntriesOf, FollowsTheListAsAVisitChangesIt) {
    const Ref<Thing> a = make<Thing>(), b = make<Thing>(), c = make<Thing>(), d = make<Thing>();
    const Ref<Array> list = listOf({Value(a), Value(b), Value(c)});
    std::vector<Thing*> visited;
    for (Thing& entry : entriesOf<Thing>(list)) {
        visited.push_back(&entry);
        if (&entry == a.get()) {
            list->items.erase(list->items.begin() + 1);  // b goes: c is next
            list->push(Value(d));
        }
        if (&entry == d.get()) list->items.clear();
    }
    EXPECT_EQ(visited, (std::vector<Thing*>{a.get(), c.get(), d.get()}));
}

// The walk holds the list and the entry it visits: a visit that lets go of both (a script taking
// the list away from its owner, the entry out of it) finds them alive until it ends.
TEST(EntriesOf, HoldsTheListAndTheEntryVisited) {
    Ref<Array> owner = listOf({Value(make<Thing>()), Value(make<Thing>())});
    Weak<Array> list(owner.get());
    int32_t visits = 0;
    for (Thing& entry : entriesOf<Thing>(owner)) {
        Weak<Thing> visited(&entry);
        owner = nullptr;
        list->items.clear();
        EXPECT_TRUE(visited.get()) << "the entry lives through its visit";
        EXPECT_TRUE(list.get()) << "the list lives through the walk";
        ++entry.visits;
        ++visits;
    }
    EXPECT_EQ(visits, 1);
    EXPECT_FALSE(list.get()) << "let go of after the walk";
}

}  // namespace
}  // namespace rt::test
