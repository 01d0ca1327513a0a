// Every class a script reaches by name with a `sort` of its members takes any comparator: one of
// random answers, one that raises, one that changes the members meanwhile. Each sort keeps every
// member once and reads only in bounds.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "orb/OrbSprite.h"
#include "runtime/Array.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/Function.h"

namespace {

const rt::Name kSort("sort"), kAdd("add"), kMembers("members");

// The group's members in address order; none when it has no list.
std::vector<const rt::Object*> membersOf(const rt::Value& group) {
    std::vector<const rt::Object*> out;
    rt::Value list;
    try {
        // A class may raise when its members are read. The list then stays null and the result is
        // empty, which the test takes as having too few members to sort.
        list = rt::getProperty(group, kMembers);
    } catch (const rt::Error&) {
    }
    if (const rt::Array* members = list.asArray())
        for (const rt::Value& v : members->items) out.push_back(v.rawObject());
    // Address order makes two snapshots equal whatever the sort did to the order, while a lost or
    // doubled member still shows.
    std::sort(out.begin(), out.end());
    return out;
}

TEST(GroupSortComparator, EverySortTakesAnyComparator) {
    // The fixed seed gives the same run of answers every time, so a failure can be repeated.
    std::mt19937 random(11);
    rt::Value sorted;  // the group under sort, for the comparator that changes it
    struct Case {
        const char* what;
        std::function<rt::Value()> answer;
        // False for the comparators that change the list themselves. For those the test asks only
        // that the sort comes to an end, by returning or by raising.
        bool keepsMembers;
    };
    const Case cases[] = {
        {"random answers", [&] { return rt::Value(static_cast<int32_t>(random() % 3) - 1); }, true},
        {"random large answers", [&] { return rt::Value(static_cast<int32_t>(random())); }, true},
        {"raises at random", [&]() -> rt::Value {
             // Raises in about one of 40 compares, so a sort is usually cut off partway, with its
             // members half moved.
             if (random() % 40 == 0) throw rt::Error(rt::Value("bad compare"));
             return rt::Value(1);
         }, true},
        {"empties the members", [&] {
             if (rt::Array* members = rt::getProperty(sorted, kMembers).asArray()) members->items.clear();
             return rt::Value(static_cast<int32_t>(random() % 3) - 1);
         }, false},
        {"sets other members", [&] {
             rt::setProperty(sorted, kMembers, rt::Value(rt::make<rt::Array>()));
             return rt::Value(-1);
         }, false},
    };
    std::vector<std::string> walked;  // the classes whose sort ran
    for (const rt::ClassInfo* c : rt::ClassInfo::all()) {
        const rt::Member* sort = c->findInstance(kSort);
        // Classes are picked by shape, not from a list, so a new class with these three members is
        // covered without a change here.
        if (!sort || sort->kind != rt::Member::Kind::Method || !c->findInstance(kAdd) || !c->findInstance(kMembers)) continue;
        for (const Case& k : cases) {
            rt::Value group;
            try {
                group = c->construct({});
            } catch (const rt::Error&) {
            }
            // A class that cannot be made without arguments has no group for any case, so the
            // remaining cases are skipped as well. The same goes below for a class that takes
            // fewer than two of the sprites.
            if (!group.rawObject()) break;
            for (int i = 0; i < 40; ++i) {
                const rt::Value member[] = {rt::Value(rt::make<OrbSprite>(i, i))};
                try {
                    rt::callMethod(group, kAdd, member);
                } catch (const rt::Error&) {
                }
            }
            const std::vector<const rt::Object*> before = membersOf(group);
            if (before.size() < 2) break;
            sorted = group;
            // The function refers to `k` and `random` without copying them, so it must not outlive
            // this round of the loop.
            const rt::Value comparator(rt::makeFunction("compare", 3, [&](std::span<const rt::Value>) { return k.answer(); }));
            for (const int32_t order : {-1, 1}) {
                const rt::Value args[] = {comparator, rt::Value(order)};
                try {
                    rt::callMethod(group, kSort, args);
                } catch (const rt::Error&) {
                }
                if (k.keepsMembers) {
                    EXPECT_EQ(membersOf(group), before) << c->name() << ": " << k.what;
                }
            }
            try {
                rt::callMethod(group, "destroy", {});
            } catch (const rt::Error&) {
            }
            sorted = rt::Value();
            // The cases of one class run back to back, so a look at the last entry is enough to
            // list each class once.
            if (walked.empty() || walked.back() != c->name()) walked.push_back(c->name());
        }
    }
    // Without this check the test would also pass if the filter above turned every class away.
    EXPECT_NE(std::find(walked.begin(), walked.end(), "orb.group.OrbTypedGroup"), walked.end()) << testing::PrintToString(walked);
}

}  // namespace
