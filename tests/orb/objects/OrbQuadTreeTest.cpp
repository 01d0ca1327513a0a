#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "orb/OrbG.h"
#include "orb/OrbObject.h"
#include "orb/group/OrbGroup.h"
#include "orb/math/OrbRect.h"
#include "orb/system/OrbQuadTree.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/Function.h"

namespace {

using Obj = rt::Ref<OrbObject>;
using Pairs = std::vector<std::pair<int, int>>;

// Records the pairs a test reports, by the objects' `health` used as a label.
struct Recorder {
    Pairs pairs;
    rt::Value fn = rt::Value(rt::makeFunction("notify", 2, [this](std::span<const rt::Value> a) {
        pairs.emplace_back(static_cast<int>(a[0].as<OrbObject>()->health), static_cast<int>(a[1].as<OrbObject>()->health));
        return rt::Value();
    }));
};

Obj box(int label, double x, double y, double w = 10, double h = 10) {
    auto o = rt::make<OrbObject>(x, y, w, h);
    o->health = label;
    return o;
}

rt::Ref<OrbGroup> group(std::initializer_list<Obj> members) {
    auto g = rt::make<OrbGroup>();
    for (const auto& m : members) g->add(m.get());
    return g;
}

// World bounds of a 1280 x 720 game, six divisions.
struct QuadTree : ::testing::Test {
    QuadTree() {
        OrbG::worldBounds->set(-10, -10, 1300, 740);
        OrbG::worldDivisions = 6;
    }
};

TEST_F(QuadTree, DefaultBoundsSubdivideThreeLevels) {
    OrbQuadTree::divisions = 6;
    rt::Ref<OrbQuadTree> root = OrbQuadTree::recycle(-10, -10, 1300, 740);
    EXPECT_EQ(OrbQuadTree::_min, 170);
    // A tiny object deep in the north-west corner.
    root->load(box(1, 0, 0, 1, 1).get());
    std::vector<bool> canSubdivide;
    for (OrbQuadTree* node = root.get(); node; node = node->_northWestTree.get()) canSubdivide.push_back(node->_canSubdivide);
    EXPECT_EQ(canSubdivide, (std::vector<bool>{true, true, true, false}));
    root->destroy();
}

TEST_F(QuadTree, PairsWithinOneGroup) {
    struct Case {
        const char* name;
        std::vector<Obj> objects;
        Pairs want;
    };
    Obj moving = box(2, 40, 0);
    moving->last->x = 0;  // swept from 0 to 40 this step, over object 1 at 20
    Obj noCollisions = box(2, 0, 0);
    noCollisions->allowCollisions = OrbObject::NONE;
    Obj dead = box(2, 0, 0);
    dead->kill();
    const Case cases[] = {
        {"overlapping", {box(1, 0, 0), box(2, 5, 5)}, {{1, 2}}},
        {"touching edges", {box(1, 0, 0), box(2, 10, 0)}, {}},
        {"swept over", {box(1, 20, 0), moving}, {{1, 2}}},
        {"outside the world", {box(1, -100, -100), box(2, -95, -95)}, {}},
        {"no collisions", {box(1, 0, 0), noCollisions, box(3, 3, 3)}, {{1, 3}}},
        {"dead member", {box(1, 0, 0), dead}, {}},
        // Both straddle the root's midlines, so the pair meets in all four quadrants.
        {"shared nodes", {box(1, 630, 350, 20, 20), box(2, 635, 355, 20, 20)}, {{1, 2}, {1, 2}, {1, 2}, {1, 2}}},
    };
    for (const auto& c : cases) {
        auto g = rt::make<OrbGroup>();
        for (const auto& o : c.objects) g->add(o.get());
        Recorder r;
        EXPECT_EQ(OrbG::overlap(g.get(), nullptr, r.fn), !c.want.empty()) << c.name;
        EXPECT_EQ(r.pairs, c.want) << c.name;
    }
}

TEST_F(QuadTree, TwoGroupsAndNestedGroups) {
    auto a = group({box(1, 0, 0), box(2, 500, 500)});
    auto inner = group({box(4, 505, 505)});
    auto b = group({box(3, 5, 5)});
    b->add(inner.get());
    Recorder r;
    EXPECT_TRUE(OrbG::overlap(a.get(), b.get(), r.fn));
    EXPECT_EQ(r.pairs, (Pairs{{1, 3}, {2, 4}}));
    // The same group twice is tested against itself.
    r.pairs.clear();
    EXPECT_FALSE(OrbG::overlap(a.get(), a.get(), r.fn));
    EXPECT_TRUE(r.pairs.empty());
}

TEST_F(QuadTree, ProcessCallbackVetoesPairs) {
    auto g = group({box(1, 0, 0), box(2, 5, 5)});
    Recorder r;
    const rt::Value refuse(rt::makeFunction("refuse", 2, [](std::span<const rt::Value>) { return rt::Value(false); }));
    EXPECT_FALSE(OrbG::overlap(g.get(), nullptr, r.fn, refuse));
    EXPECT_TRUE(r.pairs.empty());
}

TEST_F(QuadTree, CollideSeparatesPairs) {
    Obj runner = box(1, 0, 0), wall = box(2, 8, 0);
    runner->last->x = -4;  // ran 4 px right, 2 into the wall
    wall->immovable = true;
    auto walls = group({wall});
    Recorder r;
    EXPECT_TRUE(OrbG::collide(runner.get(), walls.get(), r.fn));
    EXPECT_EQ(r.pairs, (Pairs{{1, 2}}));
    EXPECT_EQ(runner->x, -2);
    EXPECT_TRUE(runner->isTouching(OrbObject::RIGHT));
    // At rest side by side afterwards: nothing more to separate.
    runner->update(0);
    EXPECT_FALSE(OrbG::collide(runner.get(), walls.get()));
}

TEST_F(QuadTree, TreesAndListNodesAreReused) {
    auto g = group({box(1, 0, 0), box(2, 5, 5), box(3, 900, 600)});
    OrbG::overlap(g.get());
    const int32_t trees = OrbQuadTree::_NUM_CACHED_QUAD_TREES;
    const int32_t nodes = OrbLinkedList::_NUM_CACHED_ORB_LIST;
    OrbQuadTree* head = OrbQuadTree::_cachedTreesHead.get();
    EXPECT_GT(trees, 0);
    OrbG::overlap(g.get());
    EXPECT_EQ(OrbQuadTree::_NUM_CACHED_QUAD_TREES, trees);
    EXPECT_EQ(OrbLinkedList::_NUM_CACHED_ORB_LIST, nodes);
    EXPECT_EQ(OrbQuadTree::recycle(0, 0, 10, 10).get(), head);
}

// A quadrant a script sets that leads back to the tree (itself, or a tree below it) is refused,
// so adding to the tree and destroying it end; any other is taken.
TEST_F(QuadTree, AQuadrantLeadingBackToTheTreeIsRefused) {
    const rt::ClassInfo& cls = rt::deref(rt::ClassInfo::byName("orb.system.OrbQuadTree"));
    const rt::Value top = cls.construct({}), below = cls.construct({});
    EXPECT_THROW(rt::setProperty(top, "_northWestTree", top), rt::Error);
    rt::setProperty(top, "_southEastTree", below);
    for (const char* quadrant : {"_northWestTree", "_northEastTree", "_southEastTree", "_southWestTree"})
        EXPECT_THROW(rt::setProperty(below, quadrant, top), rt::Error) << quadrant;
    EXPECT_TRUE(rt::getProperty(top, "_northWestTree").isNull());
    EXPECT_EQ(rt::getProperty(top, "_southEastTree"), below);
    EXPECT_TRUE(rt::getProperty(below, "_southWestTree").isNull());
    rt::callMethod(top, "destroy", {});
}

TEST(OrbLinkedList, ChainsLandInTheCacheInTheirOrder) {
    OrbLinkedList::clearCache();
    rt::Ref<OrbLinkedList> head = OrbLinkedList::recycle(), tail = OrbLinkedList::recycle();
    head->next = tail;
    head->destroy();
    tail->destroy();
    EXPECT_EQ(OrbLinkedList::_NUM_CACHED_ORB_LIST, 2);
    EXPECT_EQ(OrbLinkedList::recycle().get(), head.get());
    EXPECT_EQ(OrbLinkedList::recycle().get(), tail.get());
    EXPECT_TRUE(tail->exists);
    EXPECT_EQ(OrbLinkedList::_NUM_CACHED_ORB_LIST, 0);
}

// The caches hand out only what they hold: a head in use (a script's, or one a repair of the
// globals put back after it was taken) and a tree destroyed twice are not handed out again while
// in use.
TEST(ReuseCaches, WhatIsInUseIsNotHandedOutAgain) {
    const rt::Value trees(rt::Ref<rt::ClassInfo>(rt::ClassInfo::byName("orb.system.OrbQuadTree")));
    const rt::Value lists(rt::Ref<rt::ClassInfo>(rt::ClassInfo::byName("orb.system.OrbLinkedList")));
    struct Case {
        const char* name;
        // Damages the cache; gives back the object in use that it must not hand out.
        std::function<rt::Value()> damage;
        std::function<rt::Value()> recycle;
    };
    const auto newTree = [] { return rt::Value(OrbQuadTree::recycle(0, 0, 10, 10)); };
    const auto newNode = [] { return rt::Value(OrbLinkedList::recycle()); };
    const Case cases[] = {
        {"a tree destroyed twice",
         [&] {
             const rt::Value tree = newTree();
             rt::callMethod(tree, "destroy", {});
             rt::callMethod(tree, "destroy", {});
             return newTree();
         },
         newTree},
        {"a tree in use at the cache's head",
         [&] {
             const rt::Value tree = newTree();
             rt::setField(trees, "_cachedTreesHead", tree);
             return tree;
         },
         newTree},
        {"a node in use at the cache's head",
         [&] {
             const rt::Value node = newNode();
             rt::setField(lists, "_cachedListsHead", node);
             return node;
         },
         newNode},
    };
    for (const Case& c : cases) {
        OrbQuadTree::clearCache();
        OrbLinkedList::clearCache();
        const rt::Value inUse = c.damage();
        const rt::Value first = c.recycle(), second = c.recycle();
        EXPECT_NE(first.rawObject(), inUse.rawObject()) << c.name;
        EXPECT_NE(second.rawObject(), inUse.rawObject()) << c.name;
        EXPECT_NE(first.rawObject(), second.rawObject()) << c.name;
    }
    OrbQuadTree::clearCache();
    OrbLinkedList::clearCache();
}

}  // namespace
