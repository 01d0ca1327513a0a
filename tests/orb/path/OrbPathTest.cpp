/*
 * Drives an OrbPath, mostly through the object it is attached to, and checks where it leads, when
 * it completes and what it leaves behind on the object. An object update runs its path, which sets
 * the velocity towards the current node, and the same update then moves the object. Reaching a
 * node advances the index by the rules of the mode, and finishing a lap calls the completion
 * function. Other tests call the path directly to look at headings, node list editing and defaults
 * without any travel.
 */
#include <gtest/gtest.h>

#include <vector>

#include "orb/OrbObject.h"
#include "orb/path/OrbPath.h"
#include "orb/path/OrbPathDrawData.h"
#include "runtime/ClassInfo.h"
#include "runtime/Function.h"

namespace {

// Nodes A (0, 0), B (100, 0), C (100, 100).
rt::Ref<rt::Array> abc() {
    auto nodes = rt::make<rt::Array>();
    for (auto [x, y] : {std::pair{0.0, 0.0}, {100.0, 0.0}, {100.0, 100.0}}) nodes->items.emplace_back(OrbBasePoint::get(x, y));
    return nodes;
}

struct Walk {
    // With a size of 0 the object's centre is its position, so its coordinates can be compared
    // with the nodes directly.
    rt::Ref<OrbObject> object = rt::make<OrbObject>(50, 50, 0, 0);
    rt::Ref<OrbPath> path = rt::make<OrbPath>();
    int32_t completions = 0;

    Walk() {
        // The callback captures this, so a Walk has to stay where it was built: a copy would go on
        // counting in the original.
        path->onComplete = rt::Value(rt::makeFunction("complete", 1, [this](std::span<const rt::Value>) {
            ++completions;
            return rt::Value();
        }));
        object->set_path(path);
    }
    // The node indices the path turns to, the first one included, over `frames` updates.
    std::vector<int32_t> run(int32_t frames) {
        // The path must have been started before this, since its starting index is the first
        // entry. Only changes seen between updates are recorded, and a finished path ends the loop
        // early.
        std::vector<int32_t> visited{path->nodeIndex};
        for (int32_t i = 0; i < frames && path->active; ++i) {
            // At 1000 px/s one update covers 50 px, half of a 100 px leg, so no node is skipped
            // between two looks at the index.
            object->update(0.05);
            if (path->nodeIndex != visited.back()) visited.push_back(path->nodeIndex);
        }
        return visited;
    }
};

}  // namespace

TEST(OrbPath, ModesVisitNodesInOrder) {
    struct Case {
        const char* name;
        int32_t mode;
        std::vector<int32_t> visits;
        int32_t completions;
        bool finished;
    };
    // A completion is counted at each wrap or turn, not at each node. The loop rows wrap twice in
    // the listed visits, and yoyo turns once at node 2 and once at node 0, which makes 2 for each
    // of them.
    const Case cases[] = {
        {"forward", OrbPath::FORWARD, {0, 1, 2}, 1, true},
        {"backward", OrbPath::BACKWARD, {2, 1, 0}, 1, true},
        {"loop forward", OrbPath::LOOP_FORWARD, {0, 1, 2, 0, 1, 2, 0}, 2, false},
        {"loop backward", OrbPath::LOOP_BACKWARD, {2, 1, 0, 2, 1, 0, 2}, 2, false},
        {"yoyo", OrbPath::YOYO, {0, 1, 2, 1, 0, 1, 2}, 2, false},
        {"unknown mode acts forward", 7, {0, 1, 2}, 1, true},
    };
    for (const Case& c : cases) {
        Walk walk;
        // By default the path copies the list, so the temporary array may go at the end of this
        // statement.
        walk.path->start(abc().get(), 1000, c.mode);
        std::vector<int32_t> visits = walk.run(200);
        // Endless modes visit more nodes than the row lists, so the surplus is cut off. A walk
        // that came out too short is not padded and fails the comparison.
        visits.resize(std::min(visits.size(), c.visits.size()));
        EXPECT_EQ(visits, c.visits) << c.name;
        if (c.finished) {
            EXPECT_TRUE(walk.path->finished) << c.name;
            EXPECT_FALSE(walk.path->active) << c.name;
            EXPECT_EQ(walk.completions, c.completions) << c.name;
            EXPECT_EQ(walk.object->velocity->x, 0) << c.name;
            EXPECT_EQ(walk.object->velocity->y, 0) << c.name;
        } else {
            // The number of laps that fit into 200 updates is not fixed here, so the listed count
            // is a lower bound.
            EXPECT_GE(walk.completions, c.completions) << c.name;
        }
    }
}

TEST(OrbPath, ForwardPathEndsOnTheLastNode) {
    Walk walk;
    walk.path->start(abc().get(), 1000);
    walk.run(200);
    EXPECT_EQ(walk.path->nodeIndex, 2);
    // The object has to rest exactly on C, not merely within one step of it.
    EXPECT_DOUBLE_EQ(walk.object->x, 100);
    EXPECT_DOUBLE_EQ(walk.object->y, 100);
    // A single node under YOYO: the object stays on it and every update completes a lap.
    Walk single;
    auto one = rt::make<rt::Array>();
    // The node lies where the object already stands, so every update arrives at once without any
    // travel.
    one->items.emplace_back(OrbBasePoint::get(50, 50));
    single.path->start(one.get(), 1000, OrbPath::YOYO);
    for (int i = 0; i < 3; ++i) single.object->update(0.05);
    EXPECT_EQ(single.completions, 3);
    EXPECT_DOUBLE_EQ(single.object->x, 50);
}

TEST(OrbPath, VelocityHeadingAndAxes) {
    auto object = rt::make<OrbObject>(0, 0, 0, 0);
    auto path = rt::make<OrbPath>();
    object->set_path(path);
    struct Case {
        double nodeX, nodeY;
        int32_t axes;
        double vx, vy, angle;
    };
    // Headings are in degrees with 0 to the right and 90 downwards. For (30, 40) the distance is
    // 50, so speed 10 splits into 10 * 30 / 50 = 6 and 10 * 40 / 50 = 8.
    const Case cases[] = {
        {100, 0, 0x11, 10, 0, 0},   {-100, 0, 0x11, -10, 0, 180}, {0, 100, 0x11, 0, 10, 90},
        {0, -100, 0x11, 0, -10, -90}, {100, 50, 0x01, 10, 7, 0},    // x only: vertical velocity untouched
        {30, 40, 0x11, 6, 8, 53.13010235415598},
    };
    for (const Case& c : cases) {
        auto node = rt::make<rt::Array>();
        node->items.emplace_back(OrbBasePoint::get(c.nodeX, c.nodeY));
        // A vertical speed of 7 is planted before each row, so a path limited to x can be seen to
        // leave it alone.
        object->velocity->set(0, 7);
        path->axes = c.axes;
        path->start(node.get(), 10);
        // Updating the path alone sets the velocity but does not move the object, so every row
        // starts from (0, 0) again.
        path->update(0.01);
        EXPECT_DOUBLE_EQ(object->velocity->x, c.vx) << c.nodeX << "," << c.nodeY;
        // Expected values of 0 need an absolute tolerance, because a few units in the last place
        // are far too strict there.
        EXPECT_NEAR(object->velocity->y, c.vy, 1e-12) << c.nodeX << "," << c.nodeY;
        EXPECT_NEAR(path->angle, c.angle, 1e-9) << c.nodeX << "," << c.nodeY;
    }
    // Up and to the left: a heading between -180 and -90 degrees.
    auto node = rt::make<rt::Array>();
    node->items.emplace_back(OrbBasePoint::get(-100, -50));
    path->axes = 0x11;
    path->start(node.get(), 10);
    path->update(0.01);
    // The exact heading is about -153.4 degrees. Taking the arctangent of the ratio alone would
    // lose the quadrant and give 26.6.
    EXPECT_GT(path->angle, -180);
    EXPECT_LT(path->angle, -90);
    // Speed 0 never touches the velocity and never arrives.
    object->velocity->set(3, 4);
    path->start(node.get(), 0);
    for (int i = 0; i < 5; ++i) path->update(1);
    EXPECT_EQ(object->velocity->x, 3);
    EXPECT_EQ(path->nodeIndex, 0);
}

TEST(OrbPath, NodeListEditing) {
    auto path = rt::make<OrbPath>();
    path->add(1, 1)->add(2, 2)->add(3, 3);
    // A negative index adds nothing, while one past the end appends, so 4 becomes the tail below.
    path->addAt(9, 9, -1);
    EXPECT_EQ(path->_nodes->length(), 3);
    path->addAt(4, 4, 99);
    EXPECT_EQ(path->tail()->x, 4);
    auto shared = OrbBasePoint::get(5, 5);
    // With true the point itself goes into the list; addPoint further down stores a copy of it by
    // default.
    path->addPointAt(shared, 0, true);
    EXPECT_EQ(path->head(), shared);
    path->addPoint(shared);
    EXPECT_NE(path->tail(), shared);
    EXPECT_EQ(path->tail()->x, 5);
    // Removal goes by identity. The second call finds nothing although the copy at the tail has
    // the same coordinates.
    EXPECT_EQ(path->remove(shared), shared);
    EXPECT_FALSE(path->remove(shared));
    // Indices at or past the end, and -1, take the last node; far below takes the first.
    EXPECT_EQ(path->removeAt(99)->x, 5);
    // The list is 1, 2, 3, 4 at this point. Taking 4 and then 1 leaves the two nodes counted
    // below.
    EXPECT_EQ(path->removeAt(-1)->x, 4);
    EXPECT_EQ(path->removeAt(-50)->x, 1);
    EXPECT_EQ(path->_nodes->length(), 2);
    EXPECT_FALSE(rt::make<OrbPath>()->removeAt(0));

    // A copied list keeps the caller's points; a shared list is the caller's list itself.
    auto nodes = abc();
    path->start(nodes.get(), 100);
    EXPECT_NE(path->_nodes, nodes);
    // The copy is shallow: the array is new but the points in it are the caller's.
    EXPECT_EQ(path->head(), nodes->get(0).as<OrbBasePoint>());
    path->start(nodes.get(), 100, OrbPath::FORWARD, false, true);
    EXPECT_EQ(path->get_nodes(), nodes);
    // An empty list changes the settings but does not restart a running path.
    path->start(rt::make<rt::Array>().get(), -50, OrbPath::YOYO, true);
    EXPECT_TRUE(path->active);
    // Speed is stored without its sign.
    EXPECT_EQ(path->speed, 50);
    EXPECT_EQ(path->_mode, OrbPath::YOYO);
    path->destroy();
    EXPECT_FALSE(path->_nodes);
}

TEST(OrbPath, SetNodePastTheEndFinishesForward) {
    Walk walk;
    walk.path->start(abc().get(), 100);
    walk.object->velocity->set(1, 2);
    // An index past the end is taken as the last node, and the object is placed there at once.
    // Unlike an end reached while walking, this one leaves the velocity as it was.
    walk.path->setNode(99);
    EXPECT_DOUBLE_EQ(walk.object->x, 100);
    EXPECT_DOUBLE_EQ(walk.object->y, 100);
    EXPECT_TRUE(walk.path->finished);
    EXPECT_FALSE(walk.path->active);
    EXPECT_EQ(walk.completions, 1);
    EXPECT_EQ(walk.object->velocity->x, 1);
}

TEST(OrbPath, HoldsTheObjectImmovableWhileRunning) {
    Walk walk;
    walk.path->start(abc().get(), 1000);
    walk.path->set_immovable(true);
    EXPECT_FALSE(walk.object->immovable) << "before the first update only the flag is stored";
    walk.object->update(0.05);
    EXPECT_TRUE(walk.object->immovable);
    walk.run(200);
    // The path keeps the object's own flag from the first update on and writes it back at the end,
    // here false.
    EXPECT_FALSE(walk.object->immovable) << "the end gives the object its own flag back";
}

TEST(OrbPath, ObjectAttachment) {
    auto object = rt::make<OrbObject>();
    auto first = rt::make<OrbPath>(), second = rt::make<OrbPath>();
    object->set_path(first);
    EXPECT_EQ(first->object, object);
    // Assigning the same path again must not cut its link back to the object.
    object->set_path(first);
    EXPECT_EQ(first->object, object);
    object->set_path(second);
    EXPECT_FALSE(first->object);
    EXPECT_EQ(second->object, object);
    // By name the property goes through the setter.
    rt::setProperty(rt::Value(object), "path", rt::Value(first));
    EXPECT_FALSE(second->object);
    EXPECT_EQ(object->path, first);
    // The path's velocity moves the object in the same update.
    auto nodes = rt::make<rt::Array>();
    nodes->items.emplace_back(OrbBasePoint::get(1000, 0));
    first->start(nodes.get(), 100);
    object->update(0.5);
    // 100 px/s for half a second is 50 px, which needs the path to set the velocity before the
    // object moves.
    EXPECT_DOUBLE_EQ(object->x, 50);
}

TEST(OrbPath, DrawDataDefaultsByName) {
    // Null arguments take the defaults just as omitted trailing ones do. Colours are signed 32-bit
    // values, so the opaque ones need the cast to compare equal.
    const rt::Value data = rt::ClassInfo::byName("orb.path.OrbPathDrawData")
                               ->construct(std::vector<rt::Value>{rt::Value(), rt::Value(0x11223344), rt::Value()});
    EXPECT_EQ(rt::getField(data, "lineColor").toInt(), int32_t(0xFFFFFFFF));
    EXPECT_EQ(rt::getField(data, "nodeColor").toInt(), 0x11223344);
    EXPECT_EQ(rt::getField(data, "startColor").toInt(), int32_t(0xFF008000));
    EXPECT_EQ(rt::getField(data, "endSize").toInt(), 5);
}
