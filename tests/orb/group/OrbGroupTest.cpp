/*
 * Tests the group that holds game objects: how slots are filled, freed, sorted, walked and
 * destroyed, and which signals go out meanwhile. Thing counts the calls it gets, and GroupFixture
 * gives each test a fresh group, helpers to fill it, and its slots as a short string such as
 * "a-c". That string matters because a plain removal leaves a null slot which the next add fills,
 * so length counts slots and not members. A test that wants the added events must call listen
 * before fill. The last two tests use no fixture: one goes through script names, the other builds
 * groups that contain each other.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/group/OrbTypedGroup.h"
#include "orb/group/OrbTypedGroupIterator.h"
#include "orb/math/OrbBasePoint.h"
#include "orb/util/OrbSort.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/ScriptBudget.h"
#include "../../BudgetClock.h"

namespace grouptest {

// A member that records what the group does to it.
class Thing : public OrbBasic {
    RT_CLASS(Thing);

public:
    explicit Thing(std::string name = "", double y = 0) : name(std::move(name)), y(y) {}
    std::string name;
    double y;
    int updates = 0, draws = 0, destroys = 0;
    void update(double) override { ++updates; }
    void draw() override { ++draws; }
    void destroy() override {
        ++destroys;
        OrbBasic::destroy();
    }
};
// Objects made through the class are called "new", which lets the recycle test tell them from
// those made by a factory.
RT_REFLECT(Thing, "test.Thing", OrbBasic) { r.construct([](rt::Args) { return rt::make<Thing>("new"); }); }

// Adds nothing but a class of its own, so that tests can tell an exact class match from a match by
// inheritance.
class SubThing : public Thing {
    RT_CLASS(SubThing);

public:
    using Thing::Thing;
};
RT_REFLECT(SubThing, "test.SubThing", Thing) {}

using Things = std::vector<rt::Ref<Thing>>;

struct GroupFixture : ::testing::Test {
    rt::Ref<OrbTypedGroup<Thing>> group = rt::make<OrbTypedGroup<Thing>>();
    std::vector<std::string> events;

    Things make(std::initializer_list<const char*> names) {
        Things out;
        for (const char* n : names) out.push_back(rt::make<Thing>(n));
        return out;
    }
    // The returned references keep the members alive after the group lets go of them, so a test
    // can still read their counters.
    Things fill(std::initializer_list<const char*> names) {
        Things out = make(names);
        for (auto& t : out) group->add(t.get());
        return out;
    }
    // The slots by name ("-" for null).
    std::string slots() const {
        std::string s;
        // Slots are read as Thing, so this helper must not be used while the array holds some
        // other kind of object.
        for (const auto& v : group->members->items) s += v.isNull() ? std::string("-") : v.as<Thing>()->name;
        return s;
    }
    rt::Value fn(std::function<void(Thing*)> f) {
        return rt::Value(rt::makeFunction("f", 1, [f](std::span<const rt::Value> a) {
            f(a[0].as<Thing>());
            return rt::Value();
        }));
    }
    // Writes "+name" and "-name" into one list, so the order between adds and removals can be
    // checked too.
    void listen() {
        group->get_memberAdded()->add(fn([this](Thing* t) { events.push_back("+" + t->name); }));
        group->get_memberRemoved()->add(fn([this](Thing* t) { events.push_back("-" + t->name); }));
    }
};

TEST_F(GroupFixture, NullIsRefusedWithAWarning) {
    // Turns warnings into errors so that their text can be caught and compared. The style object
    // is shared, so the flag is switched off again before the plain calls below.
    LogStyle::WARNING->throwException = true;
    std::vector<std::string> raised;
    for (auto call : {std::function<void()>([&] { group->add(nullptr); }),
                      std::function<void()>([&] { group->insert(0, nullptr); })}) {
        try {
            call();
        } catch (const rt::Error& e) {
            raised.push_back(e.value().toString());
        }
    }
    LogStyle::WARNING->throwException = false;
    EXPECT_EQ(raised, (std::vector<std::string>{"[WARNING] Cannot add a `null` object to a OrbGroup.",
                                                "[WARNING] Cannot insert a `null` object into a OrbGroup."}));
    EXPECT_EQ(group->add(nullptr), nullptr);
    EXPECT_EQ(group->length, 0);
}

TEST_F(GroupFixture, AddingTwiceKeepsOneSlotAndDispatchesOnce) {
    listen();
    auto a = make({"a"})[0];
    EXPECT_EQ(group->add(a.get()), a.get());
    // A repeated add still returns the object, so callers cannot tell from the result that nothing
    // was added.
    EXPECT_EQ(group->add(a.get()), a.get());
    EXPECT_EQ(slots(), "a");
    EXPECT_EQ(events, std::vector<std::string>{"+a"});
}

// Room made for members while some are in (the membership table rebuilt larger) changes
// nothing the group does with them.
TEST_F(GroupFixture, ReservedRoomKeepsMembersAsTheyWere) {
    auto t = fill({"a", "b"});
    group->reserve(100);
    EXPECT_GE(group->members->items.capacity(), 100u);
    group->add(t[0].get());
    EXPECT_EQ(slots(), "ab");
    group->remove(t[0].get());
    // Takes the null slot that "a" left at the front, although there is plenty of reserved room at
    // the end.
    group->add(make({"c"})[0].get());
    EXPECT_EQ(slots(), "cb");
    EXPECT_EQ(group->remove(t[1].get(), true), t[1].get());
    EXPECT_EQ(slots(), "c");
}

// Adds after the member array was changed by other hands than the group's still refuse members
// and fill the first null slot.
TEST_F(GroupFixture, AddSeesMemberArraysChangedOutsideTheGroup) {
    auto t = fill({"a", "b", "c"});
    auto d = make({"d"})[0];

    // Game code cuts a slot out of the array; the cut member may come back, the others may not.
    group->members->items.erase(group->members->items.begin());
    // After the cut the slots are "bc". Adding b is refused as it is still there, while a is no
    // longer found and goes to the end, giving "bca". Membership must therefore follow the array
    // and not a record of earlier adds.
    group->add(t[1].get());
    group->add(t[0].get());
    EXPECT_EQ(slots(), "bca");

    // A script gives the group a new array holding a null slot.
    group->members = rt::make<rt::Array>(std::vector<rt::Value>{rt::Value(d), rt::Value(), rt::Value(t[2])});
    // The new array is d, null, c. Adding c changes nothing, and a fills the null slot, so the
    // result is "dac".
    group->add(t[2].get());
    group->add(t[0].get());
    EXPECT_EQ(slots(), "dac");

    // `replace` may leave an object in two slots; removing one of them keeps it a member.
    group->replace(t[0].get(), d.get());
    // Replacing a by d made the slots "ddc". The removal clears only the first d, leaving "-dc",
    // and the add after it is refused because the second slot still holds d.
    group->remove(d.get());
    group->add(d.get());
    EXPECT_EQ(slots(), "-dc");
    group->add(t[1].get());
    EXPECT_EQ(slots(), "bdc");

    // Sorting moves the slots, not the membership.
    group->remove(t[1].get());
    // The slots are "-dc" again after b is removed. The comparator sends nulls to the end and
    // calls all else equal, so d and c keep their order. The null slot is now last, and the next
    // new member must be placed there.
    group->sortBy([](int32_t, const rt::Value& a, const rt::Value& b) { return a.isNull() ? 1 : b.isNull() ? -1 : 0; });
    EXPECT_EQ(slots(), "dc-");
    group->add(t[2].get());
    group->add(t[0].get());
    EXPECT_EQ(slots(), "dca");
}

TEST_F(GroupFixture, RemoveWithAndWithoutSplice) {
    listen();
    auto t = fill({"a", "b", "c"});
    // Without the splice flag the slot stays as null and the length does not change, so the other
    // members keep their indices.
    EXPECT_EQ(group->remove(t[1].get()), t[1].get());
    EXPECT_EQ(slots(), "a-c");
    EXPECT_EQ(group->length, 3);
    group->add(make({"d"})[0].get());
    EXPECT_EQ(slots(), "adc");
    EXPECT_EQ(group->length, 3);
    EXPECT_EQ(group->remove(t[1].get()), nullptr);  // no longer a member

    EXPECT_EQ(group->remove(t[0].get(), true), t[0].get());
    EXPECT_EQ(slots(), "dc");
    EXPECT_EQ(group->length, 2);
    EXPECT_EQ(t[0]->destroys, 0);
    // The second attempt to remove b is missing from the list: only removals that really happen
    // are announced.
    EXPECT_EQ(events, (std::vector<std::string>{"+a", "+b", "+c", "-b", "+d", "-a"}));
}

// A count a script set to an end of the integer range stays there as members come and go.
TEST_F(GroupFixture, ALengthAtTheIntegerEndsStaysThere) {
    auto t = fill({"a", "b"});
    // One more than this would overflow, so the count has to stop at the limit. The slots still
    // change as usual, from "ab" to "abc" to "dabc", and to "dbc" after the spliced removal.
    group->length = INT32_MAX;
    group->add(make({"c"})[0].get());
    EXPECT_EQ(group->length, INT32_MAX);
    group->insert(0, make({"d"})[0].get());
    EXPECT_EQ(group->length, INT32_MAX);
    group->length = INT32_MIN;
    group->remove(t[0].get(), true);
    EXPECT_EQ(group->length, INT32_MIN);
    EXPECT_EQ(slots(), "dbc");
}

TEST_F(GroupFixture, FullGroupIgnoresAddsUntilASlotFrees) {
    group->set_maxSize(2);
    auto t = fill({"a", "b"});
    auto c = make({"c"})[0];
    // A full group hands the object back just as a successful add does; only the slots show that
    // it was ignored.
    EXPECT_EQ(group->add(c.get()), c.get());
    EXPECT_EQ(slots(), "ab");
    group->remove(t[0].get());
    group->add(c.get());
    EXPECT_EQ(slots(), "cb");
}

TEST_F(GroupFixture, Insert) {
    struct Case {
        std::vector<const char*> start;
        int32_t position;
        const char* slots;
        int32_t length;
    };
    // A null slot at the position is filled, so the length stays 3. A taken one pushes the rest
    // along. Position 10 is past the end and appends. With two members, -1 counts from the end and
    // lands before the last one, giving "axb".
    for (const Case& c : {Case{{"a", nullptr, "c"}, 1, "axc", 3}, Case{{"a", "b", "c"}, 1, "axbc", 4},
                          Case{{"a", "b"}, 10, "abx", 3}, Case{{"a", "b"}, -1, "axb", 3}}) {
        group = rt::make<OrbTypedGroup<Thing>>();
        Things keep;
        for (const char* n : c.start) {
            keep.push_back(rt::make<Thing>(n ? n : "?"));
            group->add(keep.back().get());
        }
        // The null in a start list was added as an ordinary member called "?"; removing it without
        // splicing leaves the null slot the case needs.
        if (c.start.size() == 3 && !c.start[1]) group->remove(keep[1].get());
        auto x = rt::make<Thing>("x");
        EXPECT_EQ(group->insert(c.position, x.get()), x.get());
        EXPECT_EQ(slots(), c.slots) << c.position;
        EXPECT_EQ(group->length, c.length) << c.position;
    }
}

TEST_F(GroupFixture, RecycleWithoutMaximumRevivesKilledMembers) {
    auto t = fill({"a", "b"});
    t[1]->kill();
    const rt::ClassInfo* cls = Thing::staticClass();
    // With the last flag false the killed member is returned as it is, still not existing. The
    // next call leaves the flags at their defaults and gets the same member revived.
    EXPECT_EQ(group->OrbGroup::recycle(cls, {}, false, false).as<Thing>(), t[1].get());
    EXPECT_FALSE(t[1]->exists);
    EXPECT_EQ(group->OrbGroup::recycle(cls).as<Thing>(), t[1].get());
    EXPECT_TRUE(t[1]->exists && t[1]->alive);
    // Both members exist again, so there is none to reuse; the class is constructed and the new
    // object joins as the third member.
    rt::Value made = group->OrbGroup::recycle(cls);
    EXPECT_EQ(made.as<Thing>()->name, "new");
    EXPECT_EQ(group->length, 3);
    EXPECT_TRUE(group->OrbGroup::recycle().isNull());  // nothing to make it from
    EXPECT_EQ(group->recycle([] { return rt::make<Thing>("made"); })->name, "made");
}

TEST_F(GroupFixture, RecycleWithMaximumRotates) {
    group->set_maxSize(3);
    std::string order;
    for (int i = 0; i < 6; ++i) {
        // While there is room a new member is made each time, even though the earlier ones are
        // already killed. Once three are in, the calls hand out a, b and c in turn and the
        // factories for d, e and f make nothing. Picking the first free member would give "a"
        // every time instead.
        Thing* t = group->recycle([i] { return rt::make<Thing>(std::string(1, char('a' + i))); });
        order += t->alive ? t->name : "?";  // handed out revived
        t->kill();
    }
    EXPECT_EQ(order, "abcabc");
    EXPECT_EQ(group->length, 3);
}

TEST_F(GroupFixture, FirstAvailableAndTheForceFlag) {
    auto sub = rt::make<SubThing>("s");
    group->add(sub.get());
    sub->kill();
    EXPECT_EQ(group->getFirstAvailable(Thing::staticClass(), false), sub.get());
    // The force flag asks for the exact class, so a SubThing no longer passes as a Thing. Without
    // it, inheritance is enough.
    EXPECT_EQ(group->getFirstAvailable(Thing::staticClass(), true), nullptr);
    EXPECT_EQ(group->getFirstAvailable(SubThing::staticClass(), true), sub.get());
    EXPECT_EQ(group->getFirstAvailable(nullptr, true), nullptr);
}

// A lookup that walks every member is short on its own, but native code repeats it once per item
// it places (a widget making its items by recycle): in a script's call such lookups add up to looks
// at the budget, so a loop of them ends with the budget's error however long the group.
TEST_F(GroupFixture, RepeatedLookupsEndWithTheBudget) {
    Things kept;
    // No member is killed and no slot is null, so the searches for a free, dead or empty slot have
    // to walk all the way to the end.
    for (int i = 0; i < 20000; ++i) {
        kept.push_back(rt::make<Thing>());
        group->add(kept.back().get());
    }
    auto extra = rt::make<Thing>("x");
    const std::pair<const char*, std::function<void()>> lookups[] = {
        {"recycle", [&] { group->OrbGroup::recycle(Thing::staticClass(), {}, false, false); }},
        {"getFirstAvailable", [&] { group->getFirstAvailable(nullptr, false); }},
        {"getFirstNull", [&] { group->getFirstNull(); }},
        {"countLiving", [&] { group->countLiving(); }},
        {"getFirstDead", [&] { group->getFirstDead(); }},
        {"insert at the start", [&] {
             // The insert at the front moves every slot, and the spliced removal moves them back.
             // Each round therefore starts from the same group, and the object can be inserted
             // again.
             group->insert(0, extra.get());
             group->remove(extra.get(), true);
         }},
    };
    const rt::ScriptHost::Life none;
    for (const auto& [name, lookup] : lookups) {
        // Each reading a second on: the 5 s budget is spent after five looks.
        const BudgetClock clock(1000);
        // Opened inside the loop and after the clock, so that each kind of lookup begins with its
        // own budget and none is charged for the one before.
        const rt::ScriptBudget::Call call(none, "lookups");
        const auto repeated = [&lookup] {
            for (int i = 0; i < 1000; ++i) lookup();
        };
        EXPECT_THROW(repeated(), rt::Error) << name;
    }
}

TEST_F(GroupFixture, ShrinkingMaxSizeDestroysTheMembersBeyondIt) {
    listen();
    auto t = fill({"a", "b", "c", "d", "e"});
    events.clear();
    // A negative maximum is taken by its size, so -3 means 3.
    EXPECT_EQ(group->set_maxSize(-3), 3);
    EXPECT_EQ(slots(), "abc");
    EXPECT_EQ(group->set_maxSize(2), 2);
    EXPECT_EQ(slots(), "ab");
    EXPECT_EQ(group->length, 2);
    // The surplus members leave from the lowest index upwards: d and e at the first change, c at
    // the second.
    EXPECT_EQ(events, (std::vector<std::string>{"-d", "-e", "-c"}));
    EXPECT_EQ(t[2]->destroys + t[3]->destroys + t[4]->destroys, 3);
    EXPECT_EQ(t[0]->destroys + t[1]->destroys, 0);
    // Zero means no limit, so nothing is removed. Read as a size it would have emptied the group.
    group->set_maxSize(0);
    EXPECT_EQ(slots(), "ab");
}

TEST_F(GroupFixture, CountsAndTests) {
    // -1 means there was no member to count, as distinct from 0, which means there are members but
    // none in that state.
    EXPECT_EQ(group->countLiving(), -1);
    EXPECT_EQ(group->countDead(), -1);
    auto always = rt::Value(rt::makeFunction("t", 1, [](auto) { return rt::Value(true); }));
    EXPECT_TRUE(group->every(always));
    EXPECT_FALSE(group->any(always));
    EXPECT_TRUE(group->getRandom().isNull());
    auto t = fill({"a"});
    group->remove(t[0].get());
    // A null slot is no member, so this group still counts as empty although it has a slot.
    EXPECT_EQ(group->countDead(), -1);  // only a null slot
    group->add(t[0].get());
    t[0]->kill();
    EXPECT_EQ(group->countDead(), 1);
    EXPECT_EQ(group->countLiving(), 0);
}

TEST_F(GroupFixture, SortIsStable) {
    auto t = make({"a", "b", "c", "d"});
    const double ys[] = {2, 1, 2, 0};
    for (size_t i = 0; i < t.size(); ++i) {
        t[i]->y = ys[i];
        group->add(t[i].get());
    }
    group->sort(rt::Value(rt::makeFunction("zero", 3, [](auto) { return rt::Value(0); })));
    EXPECT_EQ(slots(), "abcd");
    auto byY = rt::Value(rt::makeFunction("byY", 3, [](std::span<const rt::Value> a) {
        return rt::Value(OrbSort::byValues(a[0].toInt(), a[1].as<Thing>()->y, a[2].as<Thing>()->y));
    }));
    group->sort(byY, OrbSort::ASCENDING);
    // Values are a = 2, b = 1, c = 2, d = 0. Ascending gives d, b and then the tie of a and c in
    // their earlier order.
    EXPECT_EQ(slots(), "dbac");
    group->sort(byY, OrbSort::DESCENDING);
    // Descending is not the ascending result reversed: that would be "cabd", while a stable sort
    // keeps a before c.
    EXPECT_EQ(slots(), "acbd");
    auto bad = rt::Value(rt::makeFunction("null", 3, [](auto) { return rt::Value(); }));
    // A null answer cannot be read as a number and raises. The order from the last complete sort
    // must still be there afterwards.
    EXPECT_THROW(group->sort(bad), rt::Error);
    EXPECT_EQ(slots(), "acbd");
}

TEST_F(GroupFixture, ForEachWithRecursionVisitsNestedMembersFirst) {
    auto x = rt::make<Thing>("x"), y = rt::make<Thing>("y");
    auto inner = rt::make<OrbGroup>();
    inner->add(x.get());
    inner->add(y.get());
    auto outer = rt::make<OrbGroup>();
    outer->add(inner.get());
    std::vector<rt::Object*> seen;
    auto record = rt::Value(rt::makeFunction("r", 1, [&](std::span<const rt::Value> a) {
        seen.push_back(a[0].rawObject());
        return rt::Value();
    }));
    outer->forEach(record, true);
    EXPECT_EQ(seen, (std::vector<rt::Object*>{x.get(), y.get(), inner.get()}));
    seen.clear();
    outer->forEach(record);
    EXPECT_EQ(seen, std::vector<rt::Object*>{inner.get()});
    seen.clear();
    // The inner group is not a Thing, so it is left out of the calls, but the walk still goes into
    // it.
    outer->forEachOfType(Thing::staticClass(), record, true);
    EXPECT_EQ(seen, (std::vector<rt::Object*>{x.get(), y.get()}));
}

TEST_F(GroupFixture, AliveDeadAndExistingWalks) {
    auto t = fill({"l", "d", "g"});  // living, dead but existing, gone
    // Clears `alive` alone, so this member still exists, while kill below clears both flags. That
    // is why d shows up among the dead and also among the existing.
    t[1]->alive = false;
    t[2]->kill();
    std::string names;
    auto collect = fn([&](Thing* m) { names += m->name; });
    group->forEachAlive(collect);
    names += "|";
    group->forEachDead(collect);
    names += "|";
    group->forEachExists(collect);
    EXPECT_EQ(names, "l|dg|ld");
}

TEST_F(GroupFixture, ClearTellsListenersAndDestroysNothing) {
    auto t = fill({"a", "b"});
    std::vector<int32_t> lengths;
    // Records the length each listener call sees. Both are 0, so the group is already empty when
    // the first removal is announced.
    group->get_memberRemoved()->add(fn([&](Thing*) { lengths.push_back(group->length); }));
    group->clear();
    EXPECT_EQ(lengths, (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(group->members->length(), 0);
    EXPECT_EQ(t[0]->destroys + t[1]->destroys, 0);
}

TEST_F(GroupFixture, UpdateAndDrawSkipInactiveInvisibleAndGone) {
    auto t = fill({"a", "b", "c", "d"});
    t[1]->active = false;
    t[2]->visible = false;
    t[3]->exists = false;
    group->update(0.1);
    group->draw();
    // An inactive member is not updated but still drawn, an invisible one is updated but not
    // drawn, and one that does not exist gets neither.
    EXPECT_EQ((std::vector<int>{t[0]->updates, t[1]->updates, t[2]->updates, t[3]->updates}),
              (std::vector<int>{1, 0, 1, 0}));
    EXPECT_EQ((std::vector<int>{t[0]->draws, t[1]->draws, t[2]->draws, t[3]->draws}), (std::vector<int>{1, 1, 0, 0}));
}

// The loops remember the class of the last member they found to be a game object; members of
// other classes, and slots holding something else, must still be told apart.
TEST_F(GroupFixture, UpdateAndDrawTellMembersOfMixedClassesApart) {
    auto first = rt::make<Thing>("first");
    auto sub = rt::make<SubThing>("sub");
    auto last = rt::make<Thing>("last");
    group->add(first.get());
    group->add(sub.get());
    // Pushed straight into the array, as the group's own add takes only game objects.
    group->members->items.push_back(rt::Value(rt::make<OrbBasePoint>(1, 2)));  // not a game object
    group->members->items.push_back(rt::Value());
    group->members->items.push_back(rt::Value(last));
    // Pushing into the array does not touch the group's own count, which is still 2. Unless it is
    // raised, the loops would not reach `last`.
    group->length = group->members->length();
    group->update(0.1);
    group->draw();
    EXPECT_EQ((std::vector<int>{first->updates, sub->updates, last->updates}), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ((std::vector<int>{first->draws, sub->draws, last->draws}), (std::vector<int>{1, 1, 1}));
}

TEST_F(GroupFixture, DrawMakesTheGroupCamerasTheDefaultsMeanwhile) {
    class Probe : public OrbBasic {
    public:
        // The probe has no cameras of its own, so what it reads while drawing is the default list
        // of that moment.
        rt::Ref<rt::Array> seen;
        void draw() override { seen = get_cameras(); }
    };
    auto probe = rt::make<Probe>();
    group->OrbGroup::add(probe.get());
    auto own = rt::make<rt::Array>();
    rt::Ref<rt::Array> before = OrbCamera::_defaultCameras;
    group->set_cameras(own);
    group->draw();
    EXPECT_EQ(probe->seen, own);
    // The swap lasts only for the draw; objects drawn after this group must see the earlier
    // defaults again.
    EXPECT_EQ(OrbCamera::_defaultCameras, before);
}

TEST_F(GroupFixture, KillAndReviveReachTheMembers) {
    auto t = fill({"a", "b"});
    // Leaves `alive` true, so the checks below can show that kill passes over members that do not
    // exist. revive has no such test and brings this one back as well.
    t[1]->exists = false;
    group->kill();
    EXPECT_FALSE(t[0]->alive);
    EXPECT_TRUE(t[1]->alive);  // did not exist: untouched
    EXPECT_FALSE(group->alive || group->exists);
    group->revive();
    EXPECT_TRUE(t[0]->exists && t[1]->exists && group->exists);
}

TEST_F(GroupFixture, Iterator) {
    auto t = fill({"a", "b", "c"});
    group->remove(t[1].get());
    auto names = [&](const rt::Value& filter) {
        // The end of the walk is fixed when the iterator is made, but the slots are read as it
        // goes. From "a-c" it therefore gives "a", then "late" from the slot filled meanwhile,
        // then "c", and not the appended "end".
        auto it = group->iterator(filter);
        group->add(rt::make<Thing>("late").get());  // fills the null slot: seen
        group->OrbGroup::add(rt::make<Thing>("end").get());  // appended: not seen
        std::string s;
        while (it->hasNext()) s += it->next().as<Thing>()->name;
        EXPECT_TRUE(it->next().isNull());
        return s;
    };
    EXPECT_EQ(names({}), "alatec");
    auto notA = rt::Value(rt::makeFunction("f", 1, [](std::span<const rt::Value> a) {
        return rt::Value(a[0].as<Thing>()->name != "a");
    }));
    group = rt::make<OrbTypedGroup<Thing>>();
    t = fill({"a", "b"});
    // Leaves "a-", so the filter drops a, the filled second slot gives "late", and the appended
    // member is again out of range.
    group->OrbGroup::remove(t[1].get());
    EXPECT_EQ(names(notA), "late");
}

// By name: (index, slot) pairs, the null slot included, up to the length at each step.
TEST_F(GroupFixture, KeyValueIteratorGivesIndexAndSlot) {
    auto t = fill({"a", "b"});
    group->remove(t[0].get());
    const rt::Value it = rt::callMethod(rt::Value(group), "keyValueIterator", {});
    // Unlike the iterator above, this one compares with the array's current length at each step,
    // so a slot added later is still reached.
    group->members->push(rt::Value(rt::make<Thing>("c")));  // appended after the walk began: seen
    std::string s;
    while (rt::callMethod(it, "hasNext", {}).toBool()) {
        const rt::Value pair = rt::callMethod(it, "next", {});
        const Thing* thing = rt::getField(pair, "value").as<Thing>();
        s += rt::getField(pair, "key").toString() + (thing ? thing->name : std::string("-")) + " ";
    }
    EXPECT_EQ(s, "0- 1b 2c ");
}

TEST_F(GroupFixture, ResolveGroup) {
    auto plain = rt::make<OrbBasic>();
    EXPECT_EQ(OrbGroup::resolveGroup(plain.get()), nullptr);
    EXPECT_EQ(OrbGroup::resolveGroup(group.get()), group.get());
    EXPECT_EQ(OrbGroup::resolveGroup(nullptr), nullptr);
    // A value that is no object at all gives null and does not raise.
    EXPECT_EQ(OrbGroup::resolveSelectionGroup(rt::Value(3)), nullptr);
}

TEST_F(GroupFixture, DestroyDestroysMembersAndDropsTheArray) {
    listen();
    auto t = fill({"a", "b"});
    group->destroy();
    EXPECT_FALSE(group->members);
    EXPECT_EQ(t[0]->destroys + t[1]->destroys, 2);
    EXPECT_FALSE(group->_memberAdded);
    // Once destroyed the group has no array. Removing and setting the maximum still return
    // quietly, while a search through the slots raises a script error.
    EXPECT_EQ(group->remove(t[0].get()), nullptr);
    EXPECT_EQ(group->set_maxSize(1), 1);
    EXPECT_THROW(group->getFirstNull(), rt::Error);
}

TEST(OrbGroupByName, ScriptsReachTheGroup) {
    auto* cls = rt::ClassInfo::byName("orb.group.OrbTypedGroup");
    ASSERT_TRUE(cls);
    // The constructor treats the size as the setter does: the sign is dropped and the fraction cut
    // off, so -2.7 becomes 2.
    const rt::Value args[] = {rt::Value(-2.7)};
    rt::Value g = cls->construct(args);
    EXPECT_EQ(rt::getField(g, "maxSize").toInt(), 2);
    EXPECT_EQ(rt::getField(g, "orbType").toInt(), 2);
    auto a = rt::make<Thing>("a");
    const rt::Value member[] = {rt::Value(a)};
    rt::callMethod(g, "add", member);
    EXPECT_EQ(rt::getField(g, "length").toInt(), 1);
    rt::setProperty(g, "maxSize", -4);
    EXPECT_EQ(rt::getField(g, "maxSize").toInt(), 4);
    // setField writes the stored value directly, so -4 stays -4, while setProperty above went
    // through the setter and gave 4.
    rt::setField(g, "maxSize", -4);
    EXPECT_EQ(rt::getField(g, "maxSize").toInt(), -4);
    EXPECT_TRUE(rt::getProperty(g, "memberAdded").as<OrbSignal1>());
}

// A group cannot hold itself, at any depth: adding, inserting or replacing with it is refused
// with a script error; one made to hold itself through its member array is walked once.
TEST(OrbGroupCycles, AGroupCannotBecomeItsOwnMember) {
    auto outer = rt::make<OrbGroup>();
    auto inner = rt::make<OrbGroup>();
    auto thing = rt::make<Thing>("a");
    outer->add(inner.get());
    inner->add(thing.get());
    EXPECT_THROW(outer->add(outer.get()), rt::Error);
    // The outer group already holds the inner one, so this would close a loop through two levels;
    // the check has to look inside nested groups.
    EXPECT_THROW(inner->add(outer.get()), rt::Error);
    EXPECT_THROW(inner->insert(0, outer.get()), rt::Error);
    EXPECT_THROW(inner->replace(thing.get(), outer.get()), rt::Error);
    // A refused call changes nothing, and after the refused replace `thing` must still be in its
    // slot.
    EXPECT_EQ(inner->length, 1);
    EXPECT_EQ(outer->length, 1);

    // Closes the loop behind the group's back. The count is raised by hand as well, or the walks
    // below would stop before the new slot.
    inner->members->push(rt::Value(outer));
    ++inner->length;
    outer->update(0.1);
    outer->draw();
    EXPECT_EQ(thing->updates, 1);
    EXPECT_EQ(thing->draws, 1);
    outer->kill();
    outer->revive();
    // A recursive walk with a callback is not cut short without a word as update and draw are; it
    // raises when it meets the loop.
    EXPECT_THROW(outer->forEach(rt::Value(rt::makeFunction("f", 1, [](std::span<const rt::Value>) { return rt::Value(); })), true),
                 rt::Error);
    // Destroying must come to an end despite the loop and reach the shared member once, not once
    // for each way round.
    outer->destroy();
    EXPECT_EQ(thing->destroys, 1);
}

}  // namespace grouptest
