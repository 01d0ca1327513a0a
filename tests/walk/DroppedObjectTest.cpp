// Every field that holds an object, found from the reflection (rt::Member::objectField), on an instance
// of every class a script can make by name and on the objects that instance holds, one level
// down: a fresh object of the field's class is written into it and let go of at once, then the
// field is read and its owners updated and drawn (ClassWalk::dropFresh). A field that keeps no
// reference must read null by then: a crash or a sanitizer report ends the program naming the
// field. In shards that run side by side, on a running game with the built content.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "../states/GeneratedGame.h"
#include "ClassWalk.h"
#include "runtime/ClassInfo.h"

namespace {

constexpr int kShards = 4;

class DroppedObjectTest : public GeneratedGame, public ::testing::WithParamInterface<int> {
protected:
    static std::vector<const rt::Member*> holdingFields(const rt::ClassInfo& c) {
        std::vector<const rt::Member*> fields;
        for (const rt::Member* m : walk::ClassWalk::membersOf(c, false))
            if (m->objectField != rt::Member::ObjectField::None && walk::ClassWalk::writable(*m)) fields.push_back(m);
        return fields;
    }

    // Drops a fresh object into every object-holding field of `target`, updating and drawing the
    // owners after each.
    void dropIntoEach(walk::ClassWalk& walker, const rt::Value& target, std::span<const rt::Value> owners) {
        const rt::ClassInfo& c = *rt::classOf(target);
        for (const rt::Member* m : holdingFields(c)) {
            walker.dropFresh(c, target, *m, owners);
            ++dropped;
        }
    }

    size_t dropped = 0;
};

TEST_P(DroppedObjectTest, NoFieldReachesWhatWasLetGo) {
    walk::installReporters(std::chrono::seconds(120));
    const std::vector<rt::ClassInfo*> classes = walk::classesByName();
    walk::ClassWalk walker(GetParam());
    for (size_t i = GetParam(); i < classes.size(); i += kShards) {
        const rt::ClassInfo& c = *classes[i];
        if (walk::excluded(c.name(), "new") || walk::excluded(c.name(), "*")) continue;
        const rt::Value owner = walk::madeByName(c);
        if (!owner.rawObject()) continue;
        // What the owner holds now, one level down, before the drops below replace it.
        std::vector<rt::Value> held;
        std::unordered_set<const rt::Object*> seen{owner.rawObject()};
        for (const rt::Member* m : holdingFields(c)) {
            rt::Value v;
            try {
                v = rt::getProperty(owner, m->name);
            } catch (const rt::Error&) {
            }
            if (v.rawObject() && rt::classOf(v) && seen.insert(v.rawObject()).second) held.push_back(v);
        }
        const rt::Value owners[] = {owner};
        for (const rt::Value& part : held) {
            const rt::Value both[] = {part, owner};
            dropIntoEach(walker, part, both);
        }
        dropIntoEach(walker, owner, owners);
        walker.destroy(c, owner, "after the drops");
        walker.clearFields(c, owner);
        traces.clear();
    }
    EXPECT_GT(dropped, 0u);
    RecordProperty("fields", std::to_string(dropped));
    for (const std::string& failure : walker.failures) ADD_FAILURE() << failure;
}

INSTANTIATE_TEST_SUITE_P(Shards, DroppedObjectTest, ::testing::Range(0, kShards));

}  // namespace
