// Every field a script can write a list into (from the reflection: a write by name of a list that
// the field then reads back, `members` of every group and state among them), on an instance of
// every class a script can make by name: a list holding the instance itself, or a group holding
// it, is written into it, and then every walk an object makes over what it holds is called by
// name (update, draw, kill, revive, destroy). Each must end, with a script error at worst: a
// walk that reaches the instance again while it is walking it overflows the stack, which ends the
// program naming the class and field. In shards that run side by side, on a running game.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../states/GeneratedGame.h"
#include "ClassWalk.h"
#include "orb/group/OrbGroup.h"
#include "runtime/Array.h"
#include "runtime/ClassInfo.h"

namespace {

constexpr int kShards = 4;

// How the written list reaches the instance.
enum class Reach { Directly, ThroughAGroup };

class SelfHoldingListTest : public GeneratedGame, public ::testing::WithParamInterface<int> {
protected:
    // Calls `name` on the instance when its class has it; a script error is what a script would get.
    static void callIfAny(const rt::ClassInfo& c, const rt::Value& instance, const char* name, std::vector<rt::Value> args,
                          const std::string& where) {
        if (!c.findInstance(rt::Name(name))) return;
        std::snprintf(walk::current, sizeof walk::current, "%s: %s", where.c_str(), name);
        walk::progress.fetch_add(1, std::memory_order_relaxed);
        try {
            rt::callMethod(instance, rt::Name(name), args);
        } catch (const rt::Error&) {
        }
    }

    // The fields of the class that keep a list written into them by name, found on one instance.
    static std::vector<const rt::Member*> listFields(const rt::ClassInfo& c) {
        std::vector<const rt::Member*> fields;
        const rt::Value probe = walk::madeByName(c);
        if (!probe.rawObject()) return fields;
        for (const rt::Member* m : walk::ClassWalk::membersOf(c, false)) {
            if (!walk::ClassWalk::writable(*m) || m->holdsFunction || walk::excluded(c.name(), m->name.str())) continue;
            const rt::Value list(rt::make<rt::Array>());
            try {
                rt::setProperty(probe, m->name, list);
                if (rt::getProperty(probe, m->name).rawObject() == list.rawObject()) fields.push_back(m);
            } catch (const rt::Error&) {
            }
        }
        try {
            probe.rawObject()->destroy();
        } catch (const rt::Error&) {
        }
        return fields;
    }

    // Writes a list reaching a fresh instance into field `m`, walks the instance, then empties the
    // lists it made so that the cycle they closed goes.
    static void walkHoldingItself(const rt::ClassInfo& c, const rt::Member& m, Reach reach) {
        const rt::Value instance = walk::madeByName(c);
        if (!instance.rawObject()) return;
        const std::string where = c.name() + "." + m.name.str() + (reach == Reach::Directly ? " = [self]" : " = [group of self]");
        const rt::Ref<OrbGroup> group = rt::make<OrbGroup>();
        group->members->items.push_back(instance);
        group->length = 1;
        const rt::Ref<rt::Array> list = rt::make<rt::Array>(
            std::initializer_list<rt::Value>{reach == Reach::Directly ? instance : rt::Value(group.get())});
        try {
            rt::setProperty(instance, m.name, rt::Value(list.get()));
        } catch (const rt::Error&) {
        }
        callIfAny(c, instance, "update", {rt::Value(1.0 / 60)}, where);
        callIfAny(c, instance, "draw", {}, where);
        callIfAny(c, instance, "kill", {}, where);
        callIfAny(c, instance, "revive", {}, where);
        callIfAny(c, instance, "destroy", {}, where);
        list->items.clear();
        if (group->members) group->members->items.clear();
    }
};

TEST_P(SelfHoldingListTest, WalksOverAListHoldingTheObjectEnd) {
    size_t fields = 0;
    walk::forEachClassOfShard(GetParam(), kShards, [&](const rt::ClassInfo& c) {
        for (const rt::Member* m : listFields(c)) {
            for (Reach reach : {Reach::Directly, Reach::ThroughAGroup}) walkHoldingItself(c, *m, reach);
            ++fields;
        }
        traces.clear();
    });
    RecordProperty("fields", std::to_string(fields));
}

INSTANTIATE_TEST_SUITE_P(Shards, SelfHoldingListTest, ::testing::Range(0, kShards));

}  // namespace
