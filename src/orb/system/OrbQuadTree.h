#pragma once

#include <cstdint>

#include "orb/OrbBasic.h"
#include "orb/OrbObject.h"
#include "orb/math/OrbRect.h"
#include "orb/system/OrbLinkedList.h"
#include "runtime/Reflect.h"

// The overlap search over the world: a node covers a rectangle and divides it on demand into
// four quadrants; each object is stored in the nodes its box reaches, and only objects that
// share a node are tested against each other, by the boxes they swept during the step. Each
// overlapping pair goes to the process callback, which may veto it, then to the notify
// callback. One set is tested against itself (A lists only) or against a second set (B lists).
//
// Use: set `divisions`, `recycle` a root, `load`, `execute`, `destroy`. Trees and their list
// nodes go back to caches, so warm tests make neither. The working state of a test is static:
// one test runs at a time.
class OrbQuadTree : public OrbRect {
    RT_CLASS(OrbQuadTree);

public:
    static constexpr int32_t A_LIST = 0;
    static constexpr int32_t B_LIST = 1;

    // Set before a root is made: the root's mean side divided by it gives `_min`.
    static int32_t divisions;
    // Nodes whose width and height are both at most this do not subdivide.
    static int32_t _min;
    // The box of the object being added.
    static double _objectLeftEdge, _objectTopEdge, _objectRightEdge, _objectBottomEdge;
    static int32_t _list;
    static bool _useBothLists;
    // The swept boxes of the object being tested and of the one it is tested against.
    static double _objectHullX, _objectHullY, _objectHullWidth, _objectHullHeight;
    static double _checkObjectHullX, _checkObjectHullY, _checkObjectHullWidth, _checkObjectHullHeight;
    static int32_t _NUM_CACHED_QUAD_TREES;
    static rt::Ref<OrbObject> _object;
    // Functions of two objects; the process callback answers whether the pair counts.
    static rt::Value _processingCallback;
    static rt::Value _notifyCallback;
    static rt::Ref<OrbLinkedList> _iterator;
    // The first cached tree; cached trees are chained through `next`.
    static rt::Ref<OrbQuadTree> _cachedTreesHead;

    OrbQuadTree(double x, double y, double width, double height, OrbQuadTree* parent = nullptr);
    explicit OrbQuadTree(rt::NoInit) {}

    // A reset tree from the cache, else a new one.
    static rt::Ref<OrbQuadTree> recycle(double x, double y, double width, double height, OrbQuadTree* parent = nullptr);
    static void clearCache();

    // An empty node over the area; a child starts with copies of its parent's lists, a root
    // computes `_min`.
    void reset(double x, double y, double width, double height, OrbQuadTree* parent = nullptr);
    // Fills the tree with the first set in the A lists and the second, when given, in the B lists.
    void load(OrbBasic* objectOrGroup1, OrbBasic* objectOrGroup2 = nullptr, const rt::Value& notifyCallback = {},
              const rt::Value& processCallback = {});
    // Adds an object, or every existing colliding object of a group and its inner groups.
    void add(OrbBasic* objectOrGroup, int32_t list);
    // Stores `_object` in this node or in the quadrants its box reaches.
    void addObject();
    // Stores `_object` in this node's list and in those of its existing children.
    void addToList();
    // True when at least one pair counted, in this node or below.
    bool execute();
    // Tests `_object` against the rest of the list from `_iterator`.
    bool overlapNode();
    // Empties the tree and puts it, with all its descendants, into the cache.
    void destroy() override;
    // A quadrant set by name: one that leads back to this tree, which every walk over the tree
    // would go round for ever, is refused.
    void setQuadrant(rt::Ref<OrbQuadTree> OrbQuadTree::*quadrant, rt::Ref<OrbQuadTree> tree);

    bool exists = false;
    bool _canSubdivide = false;
    rt::Ref<OrbLinkedList> _headA, _tailA;
    rt::Ref<OrbLinkedList> _headB, _tailB;
    rt::Ref<OrbQuadTree> _northWestTree, _northEastTree, _southEastTree, _southWestTree;
    double _leftEdge = 0, _rightEdge = 0, _topEdge = 0, _bottomEdge = 0;
    double _halfWidth = 0, _halfHeight = 0;
    double _midpointX = 0, _midpointY = 0;
    rt::Ref<OrbQuadTree> next;

private:
    // Adds `_object` to the quadrant child, making it when missing.
    void addToChild(rt::Ref<OrbQuadTree>& child, double x, double y);
    // Whether the member is an existing object that accepts collisions.
    static bool collides(const OrbBasic* member);
};
