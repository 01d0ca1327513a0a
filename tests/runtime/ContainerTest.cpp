#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Array.h"
#include "runtime/Maps.h"
#include "runtime/Record.h"
#include "runtime/ScriptBudget.h"
#include "runtime/ScriptMemory.h"
#include "runtime/String.h"

namespace rt {
namespace {

std::string keysOf(const Record& r) {
    std::string out;
    for (const auto& [name, value] : r.fields()) out += name.str();
    return out;
}

// Small records search linearly, big ones through an index; both must behave alike.
TEST(Record, FieldsByNameInInsertionOrder) {
    for (int count : {3, 20}) {
        SCOPED_TRACE(count);
        Record r;
        std::string expected;
        for (int i = 0; i < count; ++i) {
            const std::string key(1, static_cast<char>('a' + i));
            r.set(key, i);
            expected += key;
        }
        EXPECT_EQ(keysOf(r), expected);
        EXPECT_EQ(r.get("b").toInt(), 1);
        EXPECT_TRUE(r.get("zz").isNull());
        EXPECT_FALSE(r.has("zz"));

        r.set("a", "again");  // overwriting keeps the position
        EXPECT_EQ(keysOf(r), expected);
        EXPECT_EQ(r.get("a").toString(), "again");

        EXPECT_TRUE(r.remove("b"));
        EXPECT_FALSE(r.remove("b"));
        expected.erase(1, 1);
        EXPECT_EQ(keysOf(r), expected);
        EXPECT_EQ(r.get("c").toInt(), 2);
        EXPECT_TRUE(r.get("b").isNull());
    }
}

// A position remembered by the caller is only used while the field is still there.
TEST(Record, RemembersWhereAFieldWasOnlyWhileItIsThere) {
    for (int count : {3, 20}) {
        SCOPED_TRACE(count);
        Record r;
        for (int i = 0; i < count; ++i) r.set(std::string(1, static_cast<char>('a' + i)), i);
        uint32_t at = 0;
        ASSERT_NE(r.field("c", at), nullptr);
        EXPECT_EQ(at, 2u);
        EXPECT_EQ(r.field("c", at)->toInt(), 2);
        r.remove("a");  // the field moves to where "b" was
        EXPECT_EQ(r.field("c", at)->toInt(), 2);
        EXPECT_EQ(at, 1u);
        EXPECT_EQ(r.field("zz", at), nullptr);
        EXPECT_EQ(at, 1u);
        r.set("zz", 5, at);  // a new field is added at the end
        EXPECT_EQ(at, static_cast<uint32_t>(count - 1));
        EXPECT_EQ(r.get("zz").toInt(), 5);
    }
    // Another record with the same field elsewhere.
    Record other{{"c", "first"}, {"b", 0}};
    uint32_t at = 1;
    EXPECT_EQ(other.field("c", at)->toString(), "first");
    EXPECT_EQ(at, 0u);
    at = 1;
    other.set("c", 6, at);
    EXPECT_EQ(at, 0u);
    EXPECT_EQ(keysOf(other), "cb");
    EXPECT_EQ(other.get("c").toInt(), 6);
}

TEST(Array, ReadsOutsideGiveNullWritesGrow) {
    Array a{1, 2};
    EXPECT_TRUE(a.get(-1).isNull());
    EXPECT_TRUE(a.get(2).isNull());
    a.set(4, "x");
    EXPECT_EQ(a.length(), 5);
    EXPECT_TRUE(a.get(3).isNull());
    EXPECT_EQ(a.get(4).toString(), "x");
    a.set(-1, 9);
    EXPECT_EQ(a.length(), 5);
}

TEST(Maps, RemoveKeepsOrderAndIndex) {
    IntMap m;
    for (int32_t k : {5, 3, 9, 1}) m.set(k, k * 10);
    EXPECT_TRUE(m.remove(3));
    EXPECT_FALSE(m.exists(3));
    m.set(9, 0);
    std::vector<int32_t> keys;
    for (const auto& [k, v] : m.entries()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<int32_t>{5, 9, 1}));
    EXPECT_EQ(m.get(1).toInt(), 10);
    EXPECT_EQ(m.get(9).toInt(), 0);

    ObjectMap objects;
    auto key = make<Array>();
    objects.set(key, 1);
    EXPECT_GT(key->refCount(), 1);  // the map holds its key
    EXPECT_EQ(objects.get(key).toInt(), 1);
    EXPECT_TRUE(objects.get(make<Array>()).isNull());
    objects.remove(key);
    EXPECT_EQ(key->refCount(), 1);
}

// Maps search their first entries in order and index them from a size on: across that size, and
// with removals on either side of it, every operation gives what the insertion order says.
TEST(Maps, SmallAndLargeMapsAgreeAcrossTheIndexSize) {
    for (const int32_t count : {1, 15, 16, 17, 40}) {
        StringMap m;
        for (int32_t i = 0; i < count; ++i) m.set("k" + std::to_string(i), i);
        m.set("k0", -1);  // a new value keeps its place
        for (int32_t i = 0; i < count; i += 3) EXPECT_TRUE(m.remove("k" + std::to_string(i))) << count;
        EXPECT_FALSE(m.remove("k0")) << count;
        m.set("late", 99);
        std::vector<std::string> expected;
        for (int32_t i = 0; i < count; ++i)
            if (i % 3 != 0) expected.push_back("k" + std::to_string(i));
        expected.push_back("late");
        ASSERT_EQ(m.size(), expected.size()) << count;
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(m.entries()[i].first, expected[i]) << count;
            EXPECT_TRUE(m.exists(expected[i])) << count;
            EXPECT_EQ(m.get(expected[i]).toInt(), i + 1 == expected.size() ? 99 : std::stoi(expected[i].substr(1)));
        }
        EXPECT_FALSE(m.exists("k0")) << count;
        EXPECT_TRUE(m.get("missing").isNull()) << count;
        m.clear();
        m.set("again", 1);
        EXPECT_EQ(m.size(), 1u);
        EXPECT_EQ(m.get("again").toInt(), 1);
    }
}

// A literal's entries added at once take the room and charge of the same entries set in turn, at
// every size up to the index's (about each doubling of the room), with short and long keys, and
// the map goes on as one filled by sets: found, written, grown past the index, emptied.
TEST(Maps, EntriesAddedAtOnceAreAsIfSetInTurn) {
    const ScriptHost::Life noScript;
    const ScriptBudget::Call call(noScript, nullptr);
    for (size_t count = 1; count < StringMap::kIndexedFrom; ++count) {
        std::vector<std::string> keys;
        for (size_t i = 0; i < count; ++i) keys.push_back(i % 3 == 2 ? std::string(40, 'a' + i) : "k" + std::to_string(i));
        const size_t before = ScriptMemory::held();
        StringMap set;
        for (size_t i = 0; i < count; ++i) set.set(keys[i], Value(static_cast<int32_t>(i)));
        const size_t bySets = ScriptMemory::held() - before;
        {
            StringMap added;
            added.addDistinct(count, [&](size_t i) -> const std::string& { return keys[i]; },
                              [](size_t i) { return Value(static_cast<int32_t>(i)); });
            EXPECT_EQ(ScriptMemory::held() - before, 2 * bySets) << count;
            EXPECT_EQ(added.entries(), set.entries()) << count;
            EXPECT_EQ(added.entries().capacity(), set.entries().capacity()) << count;
            for (size_t i = 0; i < count; ++i) EXPECT_EQ(added.get(keys[i]).toInt(), static_cast<int32_t>(i)) << count;
            added.set(keys[0], Value(-1));
            EXPECT_EQ(added.get(keys[0]).toInt(), -1) << count;
            for (size_t i = 0; i < 20; ++i) added.set("more" + std::to_string(i), Value(1));
            EXPECT_TRUE(added.indexed()) << count;
            EXPECT_EQ(added.size(), count + 20) << count;
            EXPECT_EQ(added.get(keys[count - 1]).toInt(), count == 1 ? -1 : static_cast<int32_t>(count - 1)) << count;
            EXPECT_TRUE(added.remove(keys[count - 1])) << count;
            added.clear();
            EXPECT_EQ(added.size(), 0u) << count;
        }
        EXPECT_EQ(ScriptMemory::held() - before, bySets) << count;
    }
}

// Sets each key to its place in the list, from 1.
void fillKeys(StringMap& m, std::initializer_list<const char*> keys) {
    int32_t v = 0;
    for (const char* k : keys) m.set(k, ++v);
}

// Two maps of the keys a, b and c, put in opposite orders.
void makeTwoMapsOfThreeKeys(std::optional<StringMap> (&maps)[2]) {
    maps[0].emplace();
    maps[1].emplace();
    fillKeys(*maps[0], {"a", "b", "c"});
    fillKeys(*maps[1], {"c", "b", "a"});
}

// Changes of the two maps, made in turn: keys removed, added, moved, cleared, a map made anew in
// the place of another, and more keys than a map keeps in place.
std::vector<std::function<void()>> changesOfTwoMaps(std::optional<StringMap> (&maps)[2]) {
    return {
        [] {},
        [&] { maps[0]->remove("a"); },
        [&] { maps[0]->set("a", 7); },
        [&] { maps[1]->remove("b"); },
        [&] { maps[0]->clear(); fillKeys(*maps[0], {"b", "c", "a"}); },
        [&] { maps[1].emplace(); fillKeys(*maps[1], {"a", "b", "c"}); },
        [&] { maps[1].emplace(); fillKeys(*maps[1], {"b", "a"}); },
        [&] { for (int32_t i = 0; i < 20; ++i) maps[0]->set("k" + std::to_string(i), i); },
        [&] { maps[0]->remove("b"); },
        [&] { maps[0]->remove("k3"); },
    };
}

// A site reading and writing one key takes the entry where it last found the key only while the
// map it reads has the keys it had then: the same site goes over two maps in turn while their keys
// are removed, added, moved, cleared and while a map is made anew in the place of another.
TEST(Maps, AKeysSiteFindsWhatTheKeySays) {
    std::optional<StringMap> maps[2];
    makeTwoMapsOfThreeKeys(maps);
    const std::vector<std::function<void()>> changes = changesOfTwoMaps(maps);
    KeySite sites[3];
    const std::string keys[3] = {"a", "b", "c"};
    int32_t written = 100;
    for (size_t step = 0; step < std::size(changes); ++step) {
        changes[step]();
        for (int pass = 0; pass < 2; ++pass)
            for (auto& m : maps)
                for (size_t k = 0; k < 3; ++k) {
                    const Value expected = m->get(keys[k]);
                    EXPECT_EQ(m->get(keys[k], sites[k]).toString(), expected.toString()) << step << keys[k];
                    if (expected.isNull()) continue;
                    m->set(keys[k], ++written, sites[k]);
                    EXPECT_EQ(m->get(keys[k]).toInt(), written) << step << keys[k];
                }
    }
}

// A map of texts finds a script's text object where it last found it: whatever keys are added,
// removed or cleared in between, and whichever other objects of the same or other texts looked,
// it finds what a look by the text finds.
TEST(Maps, ATextFoundAgainIsWhatItsTextFinds) {
    std::optional<StringMap> maps[2];
    makeTwoMapsOfThreeKeys(maps);
    const std::vector<std::function<void()>> changes = changesOfTwoMaps(maps);
    // Two objects of each text, and more texts than the map remembers, so that they displace
    // one another.
    std::vector<Ref<String>> texts;
    for (const char* k : {"a", "b", "c", "k3", "k19", "zz"})
        for (int copy = 0; copy < 2; ++copy) texts.push_back(String::make(k));
    int32_t written = 100;
    for (size_t step = 0; step < std::size(changes); ++step) {
        changes[step]();
        for (int pass = 0; pass < 2; ++pass)
            for (auto& m : maps)
                for (const Ref<String>& text : texts) {
                    const std::string& key = text->utf8();
                    const Value expected = m->get(key);
                    EXPECT_EQ(m->get(*text).toString(), expected.toString()) << step << key;
                    const bool updated = m->update(*text, [&](Value& v) { return (v = Value(++written)), true; });
                    EXPECT_EQ(updated, !expected.isNull()) << step << key;
                    if (updated) EXPECT_EQ(m->get(key).toInt(), written) << step << key;
                    m->set(*text, ++written);
                    EXPECT_EQ(m->get(key).toInt(), written) << step << key;
                    EXPECT_EQ(m->get(*text).toInt(), written) << step << key;
                    if (expected.isNull()) m->remove(key);
                }
    }
}

// A map of texts lists each key as the same text object each time, whatever keys are added,
// removed or cleared in between, and a look with a listed key takes its own entry.
TEST(Maps, KeysListedAgainAreTheSameTexts) {
    std::optional<StringMap> maps[2];
    makeTwoMapsOfThreeKeys(maps);
    const std::vector<std::function<void()>> changes = changesOfTwoMaps(maps);
    for (size_t step = 0; step < std::size(changes); ++step) {
        changes[step]();
        for (auto& m : maps) {
            std::vector<Value> listed;
            for (size_t i = 0; i < m->size(); ++i) listed.push_back(m->keyText(i));
            for (size_t i = 0; i < m->size(); ++i) {
                const auto& [key, value] = m->entries()[i];
                EXPECT_EQ(listed[i].toString(), key) << step;
                EXPECT_EQ(m->keyText(i).rawObject(), listed[i].rawObject()) << step << key;
                EXPECT_EQ(m->get(*listed[i].asString()).toString(), value.toString()) << step << key;
            }
        }
    }
}

}  // namespace
}  // namespace rt
