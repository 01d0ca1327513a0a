// Every field a script can write a list into (from the reflection: a write by name of a list that
// the field takes), on an instance of every class a script can make by name: as a script would,
// under the script's cycle collector, a list holding the instance is written into the field, the
// instance destroyed and let go of. A field that keeps the list closes the cycle list -> instance
// -> field -> list, which nothing else holds then; one that makes a list of its own of the
// objects closes instance -> field -> instance, which destroy undoes. Either way a collection
// frees the instance. An instance the game keeps even without the write is left out. In shards
// that run side by side, on a running game. And what the game still holds (the state, a group of it, the variables Lua makes its instances in)
// keeps the list and all it reaches.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../states/GeneratedGame.h"
#include "ClassWalk.h"
#include "backend/MusicBeatState.h"
#include "orb/group/OrbGroup.h"
#include "runtime/Array.h"
#include "runtime/ClassInfo.h"
#include "runtime/CycleCollector.h"
#include "runtime/Weak.h"

namespace {

constexpr int kShards = 4;

class ListInOwnFieldTest : public GeneratedGame, public ::testing::WithParamInterface<int> {
protected:
    // Makes an instance under a collector of its own, lets `before` do its part, destroys the
    // instance and lets go of it, then collects: whether it was freed.
    template <class F>
    static bool freedAfter(const rt::ClassInfo& c, F&& before) {
        rt::CycleCollector collector;
        return walk::freedAfterDestroy(c, collector, before);
    }
};

TEST_P(ListInOwnFieldTest, AnObjectHeldOnlyByAListInItsFieldIsFreed) {
    // Fields that took the write, and those of them that keep the list itself (the others keep
    // what they made of it: a copy, a list of their own of the objects, nothing).
    size_t fields = 0, keeps = 0;
    walk::forEachClassOfShard(GetParam(), kShards, [&](const rt::ClassInfo& c) {
        std::snprintf(walk::current, sizeof walk::current, "%s", c.name().c_str());
        if (!freedAfter(c, [](const rt::Value&) {})) return;
        for (const rt::Member* m : walk::ClassWalk::membersOf(c, false)) {
            if (!walk::ClassWalk::writable(*m) || m->holdsFunction || walk::excluded(c.name(), m->name.str())) continue;
            std::snprintf(walk::current, sizeof walk::current, "%s.%s = [self]", c.name().c_str(), m->name.str().c_str());
            // Writes a list, holding the instance or not, into the field: whether the write was taken.
            const auto writes = [&](bool holdingTheInstance, bool& taken) {
                return [&, holdingTheInstance](const rt::Value& instance) {
                    const rt::Value list(holdingTheInstance ? rt::make<rt::Array>(std::initializer_list<rt::Value>{instance})
                                                            : rt::make<rt::Array>());
                    try {
                        rt::setProperty(instance, m->name, list);
                        taken = true;
                        keeps += holdingTheInstance && rt::getProperty(instance, m->name).rawObject() == list.rawObject();
                    } catch (const rt::Error&) {
                    }
                };
            };
            // A field whose write the game acts on by keeping the instance (a switch that hooks it
            // into the game) keeps it for that, whatever the list holds.
            bool taken = false, takenEmpty = false;
            if (!freedAfter(c, writes(false, takenEmpty))) continue;
            const bool freed = freedAfter(c, writes(true, taken));
            if (!taken) continue;
            ++fields;
            EXPECT_TRUE(freed) << c.name() << "." << m->name.str() << " keeps the object after destroy";
        }
        traces.clear();
    });
    RecordProperty("fields", std::to_string(fields));
    RecordProperty("keepingTheList", std::to_string(keeps));
}

INSTANTIATE_TEST_SUITE_P(Shards, ListInOwnFieldTest, ::testing::Range(0, kShards));

class ListInAHeldFieldTest : public GeneratedGame {};

// An icon holding, in a field, a list with a second icon in it that holds the list back; the first
// icon is held by the state, by a group of the state, or by the variables Lua's `createInstance`
// fills, or the second icon is held by a group of the state. The script lets go of all of it: the
// collection keeps the list and what it holds.
TEST_F(ListInAHeldFieldTest, AListReachedFromWhatTheGameHoldsIsKept) {
    enum class Holder { State, Group, LuaVariables, GroupOfTheSecond };
    const rt::Ref<MusicBeatState> state = enter(rt::make<MusicBeatState>());
    const rt::ClassInfo& icon = *rt::ClassInfo::byName("objects.HealthIcon");
    const rt::Name offsets("iconOffsets");
    for (const Holder holder : {Holder::State, Holder::Group, Holder::LuaVariables, Holder::GroupOfTheSecond}) {
        rt::Weak<rt::Object> second;
        rt::Weak<rt::Array> written;
        const auto group = rt::make<OrbGroup>();
        rt::CycleCollector collector;
        {
            const rt::CycleCollector::Scope scope(collector);
            const rt::Value first = icon.construct({}), other = icon.construct({});
            const rt::Value list(rt::make<rt::Array>(std::initializer_list<rt::Value>{other}));
            rt::setProperty(first, offsets, list);
            rt::setProperty(other, offsets, list);
            if (holder == Holder::State) state->add(first.as<OrbBasic>());
            else if (holder == Holder::LuaVariables) MusicBeatState::getVariables()->set("icon", first);
            else group->add((holder == Holder::Group ? first : other).as<OrbBasic>());
            if (holder != Holder::GroupOfTheSecond) other.rawObject()->destroy();
            second = other.rawObject();
            written = list.asArray();
        }
        state->add(group.get());
        collector.collect();
        ASSERT_TRUE(written.get()) << static_cast<int>(holder);
        EXPECT_EQ(written->length(), 1) << static_cast<int>(holder);
        EXPECT_TRUE(second.get()) << static_cast<int>(holder);
        // The cycle goes with the list's entries.
        written->items.clear();
        state->clear();
        MusicBeatState::getVariables()->remove("icon");
    }
}

}  // namespace
