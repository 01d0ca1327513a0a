/*
 * Finds overlapping pairs by filing objects into an area that is quartered again and again, then
 * testing only objects that share a node. A caller sets divisions, takes a root from recycle,
 * fills it with load, runs execute and then destroys it, which puts its nodes in a cache for the
 * next run. The object in hand, its edges, the chosen list, the callbacks and the iterator are
 * static, so the recursion passes them on without arguments, and trees in use at the same time
 * would overwrite each other's.
 */
#include "orb/system/OrbQuadTree.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "orb/group/OrbGroup.h"
#include "orb/util/OrbDestroyUtil.h"
#include "runtime/Function.h"
#include "runtime/Numbers.h"
#include "runtime/Error.h"

// A root's reset divides by this, so it has to be set above 0 before a root is made.
int32_t OrbQuadTree::divisions = 0;
// Worked out by the latest root and read by the nodes made below it; a node with neither side
// longer than this is not split.
int32_t OrbQuadTree::_min = 0;
double OrbQuadTree::_objectLeftEdge = 0;
double OrbQuadTree::_objectTopEdge = 0;
double OrbQuadTree::_objectRightEdge = 0;
double OrbQuadTree::_objectBottomEdge = 0;
int32_t OrbQuadTree::_list = 0;
bool OrbQuadTree::_useBothLists = false;
// Scratch boxes of overlapNode: the first four for the object in hand, the next four for the
// candidate.
double OrbQuadTree::_objectHullX = 0;
double OrbQuadTree::_objectHullY = 0;
double OrbQuadTree::_objectHullWidth = 0;
double OrbQuadTree::_objectHullHeight = 0;
double OrbQuadTree::_checkObjectHullX = 0;
double OrbQuadTree::_checkObjectHullY = 0;
double OrbQuadTree::_checkObjectHullWidth = 0;
double OrbQuadTree::_checkObjectHullHeight = 0;
int32_t OrbQuadTree::_NUM_CACHED_QUAD_TREES = 0;
rt::Ref<OrbObject> OrbQuadTree::_object;
rt::Value OrbQuadTree::_processingCallback;
rt::Value OrbQuadTree::_notifyCallback;
rt::Ref<OrbLinkedList> OrbQuadTree::_iterator;
rt::Ref<OrbQuadTree> OrbQuadTree::_cachedTreesHead;

namespace {

// Stores the object in the list's tail, after a new node when the tail holds one already.
void append(rt::Ref<OrbLinkedList>& tail, const rt::Ref<OrbObject>& object) {
    // An empty list is one node without an object, so the first object goes into that node and
    // only later ones need a new node.
    if (tail->object) {
        rt::Ref<OrbLinkedList> node = OrbLinkedList::recycle();
        tail->next = node;
        tail = std::move(node);
    }
    tail->object = object;
}

void appendAll(const OrbLinkedList* from, rt::Ref<OrbLinkedList>& tail) {
    // An empty source has nothing to copy; without this test its bare node would be treated as an
    // entry.
    if (!from->object) return;
    for (; from; from = from->next.get()) append(tail, from->object);
}

}  // namespace

OrbQuadTree::OrbQuadTree(double x, double y, double width, double height, OrbQuadTree* parent)
    : OrbRect(x, y, width, height) {
    // New and recycled trees share this setup, so both start with fresh lists, edges and
    // quadrants.
    reset(x, y, width, height, parent);
}

rt::Ref<OrbQuadTree> OrbQuadTree::recycle(double x, double y, double width, double height, OrbQuadTree* parent) {
    // The cache holds only destroyed trees: one in use at its head (a script's, or a head put
    // back after it was taken) is not handed out twice; the cache starts again, and what follows
    // that tree stays its holder's.
    if (_cachedTreesHead && _cachedTreesHead->exists) {
        _cachedTreesHead = nullptr;
        _NUM_CACHED_QUAD_TREES = 0;
    }
    if (!_cachedTreesHead) return rt::make<OrbQuadTree>(x, y, width, height, parent);
    // The local reference keeps the tree alive while the cache head moves on to the next one.
    rt::Ref<OrbQuadTree> tree = _cachedTreesHead;
    _cachedTreesHead = tree->next;
    --_NUM_CACHED_QUAD_TREES;
    tree->reset(x, y, width, height, parent);
    return tree;
}

void OrbQuadTree::clearCache() {
    // Lets the chain go one tree at a time, so a long cache is not released through nested
    // destructors.
    rt::Ref<OrbQuadTree> tree = std::move(_cachedTreesHead);
    while (tree) tree = std::move(tree->next);
    _NUM_CACHED_QUAD_TREES = 0;
}

void OrbQuadTree::reset(double newX, double newY, double newWidth, double newHeight, OrbQuadTree* parent) {
    exists = true;
    set(newX, newY, newWidth, newHeight);
    // Head and tail begin as the same empty node; append later moves the tail while the head
    // stays.
    _headA = _tailA = OrbLinkedList::recycle();
    _headB = _tailB = OrbLinkedList::recycle();
    // Objects in a parent's lists cover the parent's whole area, and so this quadrant too. A
    // quadrant made after they were filed has to copy them, or their pairs with objects filed
    // deeper would be missed.
    if (parent) {
        appendAll(&rt::deref(parent->_headA), _tailA);
        appendAll(&rt::deref(parent->_headB), _tailB);
    } else {
        // Only a root sets the limit. For 640 by 480 and 6 divisions it is floor(1120 / 12) = 93,
        // so nodes of 160 by 120 still split and those of 80 by 60 do not.
        _min = rt::toInt32(std::floor((newWidth + newHeight) / (2.0 * divisions)));
    }
    // One side over the limit is enough, so a long thin node goes on splitting.
    _canSubdivide = newWidth > _min || newHeight > _min;
    _northWestTree = _northEastTree = _southEastTree = _southWestTree = nullptr;
    _leftEdge = newX;
    _rightEdge = newX + newWidth;
    _halfWidth = newWidth * 0.5;
    _midpointX = _leftEdge + _halfWidth;
    _topEdge = newY;
    _bottomEdge = newY + newHeight;
    _halfHeight = newHeight * 0.5;
    _midpointY = _topEdge + _halfHeight;
}

// Without a second argument the first list is tested against itself. The callbacks are kept in
// static fields until a tree is destroyed, for execute to use.
void OrbQuadTree::load(OrbBasic* objectOrGroup1, OrbBasic* objectOrGroup2, const rt::Value& notifyCallback,
                       const rt::Value& processCallback) {
    add(objectOrGroup1, A_LIST);
    if (objectOrGroup2) {
        add(objectOrGroup2, B_LIST);
        _useBothLists = true;
    } else {
        _useBothLists = false;
    }
    _notifyCallback = notifyCallback;
    _processingCallback = processCallback;
}

bool OrbQuadTree::collides(const OrbBasic* member) {
    // The cast gives null for a null member as well as for one that is no OrbObject, so both are
    // refused here.
    const auto* object = dynamic_cast<const OrbObject*>(member);
    return object && object->exists && object->allowCollisions != 0;
}

void OrbQuadTree::add(OrbBasic* objectOrGroup, int32_t list) {
    // addToList reads the list from this field, so it must be set before anything is filed.
    _list = list;
    const auto addIfColliding = [this](OrbBasic* member) {
        if (!collides(member)) return;
        // collides has already proved the type with its dynamic_cast, which is what permits the
        // static_cast.
        _object = rt::Ref<OrbObject>(static_cast<OrbObject*>(member));
        // Filing goes by the present position; the path travelled from last counts only in
        // overlapNode.
        _objectLeftEdge = _object->x;
        _objectTopEdge = _object->y;
        _objectRightEdge = _object->x + _object->get_width();
        _objectBottomEdge = _object->y + _object->get_height();
        addObject();
    };
    OrbGroup* group = OrbGroup::resolveGroup(&rt::deref(objectOrGroup));
    if (!group) {
        addIfColliding(objectOrGroup);
        return;
    }
    // The length is read once, and empty slots are passed over below. A nested group that does not
    // exist is skipped with everything in it.
    const int32_t length = group->length;
    for (int32_t i = 0; i < length; ++i) {
        OrbBasic* member = group->memberAt(i);
        if (!member || !member->exists) continue;
        if (OrbGroup::resolveGroup(member)) add(member, list);
        else addIfColliding(member);
    }
}

// Files the object in hand here when the node cannot split or the box covers it whole, otherwise
// in the quadrants the box reaches.
void OrbQuadTree::addObject() {
    if (!_canSubdivide || (_leftEdge >= _objectLeftEdge && _rightEdge <= _objectRightEdge &&
                           _topEdge >= _objectTopEdge && _bottomEdge <= _objectBottomEdge)) {
        addToList();
        return;
    }
    // The comparisons are strict, so a box that ends exactly on a midline is not inside a quadrant
    // and falls through to the overlap tests. In a node from 0 to 100, a box from 10 to 50 down
    // still counts only as north there, since 50 > 50 fails.
    const bool inNorth = _objectTopEdge > _topEdge && _objectBottomEdge < _midpointY;
    const bool inSouth = _objectTopEdge > _midpointY && _objectBottomEdge < _bottomEdge;
    if (_objectLeftEdge > _leftEdge && _objectRightEdge < _midpointX) {
        if (inNorth) return addToChild(_northWestTree, _leftEdge, _topEdge);
        if (inSouth) return addToChild(_southWestTree, _leftEdge, _midpointY);
    }
    if (_objectLeftEdge > _midpointX && _objectRightEdge < _rightEdge) {
        if (inNorth) return addToChild(_northEastTree, _midpointX, _topEdge);
        if (inSouth) return addToChild(_southEastTree, _midpointX, _midpointY);
    }
    // Straddling a midline: every quadrant the box overlaps.
    const bool west = _objectRightEdge > _leftEdge && _objectLeftEdge < _midpointX;
    // A box from 40 to 60 across and 10 to 20 down, in a node of 100 by 100, goes into both
    // northern quadrants. Two such boxes meet in both, so the callbacks can run more than once for
    // one pair.
    const bool east = _objectRightEdge > _midpointX && _objectLeftEdge < _rightEdge;
    const bool north = _objectBottomEdge > _topEdge && _objectTopEdge < _midpointY;
    const bool south = _objectBottomEdge > _midpointY && _objectTopEdge < _bottomEdge;
    if (west && north) addToChild(_northWestTree, _leftEdge, _topEdge);
    if (east && north) addToChild(_northEastTree, _midpointX, _topEdge);
    if (east && south) addToChild(_southEastTree, _midpointX, _midpointY);
    if (west && south) addToChild(_southWestTree, _leftEdge, _midpointY);
}

void OrbQuadTree::addToChild(rt::Ref<OrbQuadTree>& child, double childX, double childY) {
    // Quadrants are made when first needed. Passing this tree as parent makes reset copy the lists
    // filed so far.
    if (!child) child = recycle(childX, childY, _halfWidth, _halfHeight, this);
    child->addObject();
}

// Puts the object in this node and the quadrants that exist below it; reset gives it to those made
// later. Between them a covering object reaches the deeper nodes, which lets execute compare
// within one node at a time.
void OrbQuadTree::addToList() {
    append(_list == A_LIST ? _tailA : _tailB, _object);
    if (!_canSubdivide) return;
    for (OrbQuadTree* child : {_northWestTree.get(), _northEastTree.get(), _southEastTree.get(), _southWestTree.get()})
        if (child) child->addToList();
}

bool OrbQuadTree::execute() {
    bool overlapProcessed = false;
    if (_headA->object) {
        for (OrbLinkedList* node = _headA.get(); node; node = node->next.get()) {
            _object = node->object;
            // With one list the search starts behind the current node, so A, B, C gives AB, AC and
            // BC, with no pair reversed. With two lists it starts at the head of B for each object
            // of A.
            _iterator = _useBothLists ? _headB : node->next;
            // Checked again although add checked it, because a callback for an earlier pair may
            // have changed the object since.
            if (_object && _object->exists && _object->allowCollisions > 0 && _iterator && _iterator->object &&
                overlapNode())
                overlapProcessed = true;
        }
    }
    // Each quadrant is run even after an overlap has been found, since the result only reports
    // whether there was one.
    for (OrbQuadTree* child : {_northWestTree.get(), _northEastTree.get(), _southEastTree.get(), _southWestTree.get()})
        if (child && child->execute()) overlapProcessed = true;
    return overlapProcessed;
}

bool OrbQuadTree::overlapNode() {
    // The hull spans the last and the present position, so a fast object is not missed between
    // them. With last.x 10, x 30 and width 16 it starts at 10 and is 16 + 20 = 36 wide.
    const auto hull = [](OrbObject& o, double& hx, double& hy, double& hw, double& hh) {
        const OrbBasePoint& last = rt::deref(o.last);
        hx = std::min(o.x, last.x);
        hy = std::min(o.y, last.y);
        hw = o.get_width() + std::abs(o.x - last.x);
        hh = o.get_height() + std::abs(o.y - last.y);
    };
    OrbObject* object = _object.get();
    // Taken once, before the loop: if a callback moves this object, the remaining candidates are
    // still tested against the hull it had at the start.
    hull(rt::deref(object), _objectHullX, _objectHullY, _objectHullWidth, _objectHullHeight);

    bool overlapProcessed = false;
    while (_iterator) {
        OrbObject* candidate = _iterator->object.get();
        // An object can be in both lists and must not be paired with itself. The iterator has to
        // advance before continue, or the loop would stay on this node.
        if (!candidate || candidate == object || !candidate->exists || candidate->allowCollisions <= 0) {
            _iterator = _iterator->next;
            continue;
        }
        hull(*candidate, _checkObjectHullX, _checkObjectHullY, _checkObjectHullWidth, _checkObjectHullHeight);
        // Touching is not overlapping: hulls from 0 to 16 and from 16 to 32 fail, because 16 > 16
        // is false.
        if (_objectHullX + _objectHullWidth > _checkObjectHullX &&
            _checkObjectHullX + _checkObjectHullWidth > _objectHullX &&
            _objectHullY + _objectHullHeight > _checkObjectHullY &&
            _checkObjectHullY + _checkObjectHullHeight > _objectHullY) {
            const rt::Value pair[] = {rt::Value(object), rt::Value(candidate)};
            // Without a processing callback the hull overlap is enough. With one, its result
            // decides whether the pair counts and whether the notify callback hears of it.
            if (_processingCallback.isNull() || rt::callValue(_processingCallback, std::span<const rt::Value>(pair)).toBool()) {
                overlapProcessed = true;
                if (!_notifyCallback.isNull()) rt::callValue(_notifyCallback, std::span<const rt::Value>(pair));
            }
        }
        _iterator = _iterator->next;
    }
    return overlapProcessed;
}

// Searches the new quadrant and what lies below it for this tree before linking it. A loop would
// leave addToList and execute recursing without end. A null tree passes the search and clears the
// quadrant.
void OrbQuadTree::setQuadrant(rt::Ref<OrbQuadTree> OrbQuadTree::*quadrant, rt::Ref<OrbQuadTree> tree) {
    std::vector<const OrbQuadTree*> below{tree.get()};
    while (!below.empty()) {
        const OrbQuadTree* t = below.back();
        below.pop_back();
        if (!t) continue;
        if (t == this) throw rt::Error(rt::Value("A quad tree cannot be its own quadrant."));
        for (const auto* child : {t->_northWestTree.get(), t->_northEastTree.get(), t->_southEastTree.get(),
                                  t->_southWestTree.get()})
            below.push_back(child);
    }
    // Assigned only after the search, so an error leaves the old quadrant in place.
    this->*quadrant = std::move(tree);
}

void OrbQuadTree::destroy() {
    // Once: a tree destroyed again would enter the cache twice and be handed out twice.
    if (!exists) return;
    _headA = OrbDestroyUtil::destroy(_headA);
    _headB = OrbDestroyUtil::destroy(_headB);
    // The tail is the last node of the chain that destroying the head has already returned, so
    // OrbLinkedList::destroy finds it marked and does nothing more.
    _tailA = OrbDestroyUtil::destroy(_tailA);
    _tailB = OrbDestroyUtil::destroy(_tailB);
    _northWestTree = OrbDestroyUtil::destroy(_northWestTree);
    _northEastTree = OrbDestroyUtil::destroy(_northEastTree);
    _southWestTree = OrbDestroyUtil::destroy(_southWestTree);
    _southEastTree = OrbDestroyUtil::destroy(_southEastTree);
    // These are shared by all trees, so destroying even one quadrant clears them; a run must be
    // over before its trees are destroyed.
    _object = nullptr;
    _processingCallback = rt::Value();
    _notifyCallback = rt::Value();
    exists = false;
    // In the cache, next links the destroyed trees. The quadrants went in first, so this tree ends
    // up at the head and is the first to be reused.
    next = _cachedTreesHead;
    _cachedTreesHead = rt::Ref<OrbQuadTree>(this);
    ++_NUM_CACHED_QUAD_TREES;
    OrbRect::destroy();
}

namespace {
// The quadrant is a template argument, so each instance is a plain function that takes just the
// tree and the value, as the property setters below are given.
template <rt::Ref<OrbQuadTree> OrbQuadTree::*Quadrant>
void setQuadrantByName(OrbQuadTree* tree, rt::Ref<OrbQuadTree> value) {
    tree->setQuadrant(Quadrant, std::move(value));
}
}  // namespace

RT_REFLECT(OrbQuadTree, "orb.system.OrbQuadTree", OrbRect) {
    r.construct([](rt::Args a) {
        return rt::make<OrbQuadTree>(a.num(0), a.num(1), a.num(2), a.num(3), a.object<OrbQuadTree>(4));
    });
    r.field("exists", &OrbQuadTree::exists);
    r.field("_canSubdivide", &OrbQuadTree::_canSubdivide);
    r.field("_headA", &OrbQuadTree::_headA);
    r.field("_tailA", &OrbQuadTree::_tailA);
    r.field("_headB", &OrbQuadTree::_headB);
    r.field("_tailB", &OrbQuadTree::_tailB);
    // The quadrants are properties, not plain fields, so that an assignment by name goes through
    // setQuadrant and its search for loops.
    r.property("_northWestTree", &OrbQuadTree::_northWestTree, nullptr, &setQuadrantByName<&OrbQuadTree::_northWestTree>);
    r.property("_northEastTree", &OrbQuadTree::_northEastTree, nullptr, &setQuadrantByName<&OrbQuadTree::_northEastTree>);
    r.property("_southEastTree", &OrbQuadTree::_southEastTree, nullptr, &setQuadrantByName<&OrbQuadTree::_southEastTree>);
    r.property("_southWestTree", &OrbQuadTree::_southWestTree, nullptr, &setQuadrantByName<&OrbQuadTree::_southWestTree>);
    r.field("_leftEdge", &OrbQuadTree::_leftEdge);
    r.field("_rightEdge", &OrbQuadTree::_rightEdge);
    r.field("_topEdge", &OrbQuadTree::_topEdge);
    r.field("_bottomEdge", &OrbQuadTree::_bottomEdge);
    r.field("_halfWidth", &OrbQuadTree::_halfWidth);
    r.field("_halfHeight", &OrbQuadTree::_halfHeight);
    r.field("_midpointX", &OrbQuadTree::_midpointX);
    r.field("_midpointY", &OrbQuadTree::_midpointY);
    r.field("next", &OrbQuadTree::next);
    r.method("reset", &OrbQuadTree::reset);
    r.method("load", &OrbQuadTree::load);
    r.method("add", &OrbQuadTree::add);
    r.method("addObject", &OrbQuadTree::addObject);
    r.method("addToList", &OrbQuadTree::addToList);
    r.method("execute", &OrbQuadTree::execute);
    r.method("overlapNode", &OrbQuadTree::overlapNode);
    r.method("destroy", &OrbQuadTree::destroy);
    r.staticField("divisions", &OrbQuadTree::divisions);
    r.staticField("_min", &OrbQuadTree::_min);
    r.staticField("_objectLeftEdge", &OrbQuadTree::_objectLeftEdge);
    r.staticField("_objectTopEdge", &OrbQuadTree::_objectTopEdge);
    r.staticField("_objectRightEdge", &OrbQuadTree::_objectRightEdge);
    r.staticField("_objectBottomEdge", &OrbQuadTree::_objectBottomEdge);
    r.staticField("_list", &OrbQuadTree::_list);
    r.staticField("_useBothLists", &OrbQuadTree::_useBothLists);
    r.staticField("_objectHullX", &OrbQuadTree::_objectHullX);
    r.staticField("_objectHullY", &OrbQuadTree::_objectHullY);
    r.staticField("_objectHullWidth", &OrbQuadTree::_objectHullWidth);
    r.staticField("_objectHullHeight", &OrbQuadTree::_objectHullHeight);
    r.staticField("_checkObjectHullX", &OrbQuadTree::_checkObjectHullX);
    r.staticField("_checkObjectHullY", &OrbQuadTree::_checkObjectHullY);
    r.staticField("_checkObjectHullWidth", &OrbQuadTree::_checkObjectHullWidth);
    r.staticField("_checkObjectHullHeight", &OrbQuadTree::_checkObjectHullHeight);
    r.staticField("_NUM_CACHED_QUAD_TREES", &OrbQuadTree::_NUM_CACHED_QUAD_TREES);
    r.staticField("_object", &OrbQuadTree::_object);
    r.staticField("_processingCallback", &OrbQuadTree::_processingCallback);
    r.staticField("_notifyCallback", &OrbQuadTree::_notifyCallback);
    r.staticField("_iterator", &OrbQuadTree::_iterator);
    r.staticField("_cachedTreesHead", &OrbQuadTree::_cachedTreesHead);
    r.staticMethod("recycle", &OrbQuadTree::recycle);
    r.staticMethod("clearCache", &OrbQuadTree::clearCache);
}
