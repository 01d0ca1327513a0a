/*
 * Steers an object from node to node by setting its velocity, and leaves the moving itself to the
 * object. start takes or copies the node list, and restart picks the first node and the direction.
 * After that, update measures the gap to the current node, lets advancePath snap and step on once
 * the gap is shorter than one frame's travel, and aims with calculateVelocity. One-pass modes
 * finish through onEnd, which releases the object's immovable flag, and update then calls cancel
 * to stop it. Paths share `_point`, so referencePosition has to fill it just before it is read.
 */
#include "orb/path/OrbPath.h"

#include <algorithm>
#include <cmath>

#include "orb/OrbObject.h"
#include "orb/math/OrbPoint.h"
#include "orb/util/OrbAxes.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Numbers.h"

rt::Ref<OrbBasePoint> OrbPath::_point = OrbBasePoint::get(0, 0);

// The list is the path's own, but the points in it are still the caller's: destroy calls put() on
// those same points.
OrbPath::OrbPath(rt::Array* nodes) : _nodes(rt::make<rt::Array>()) {
    if (nodes) _nodes->items = nodes->items;
}

OrbPath::~OrbPath() = default;

OrbBasePoint* OrbPath::nodeAt(int32_t index) const { return _nodes ? _nodes->get(index).as<OrbBasePoint>() : nullptr; }

// Restores autoCenter alone; speed, mode, nodes and progress stay as they are.
OrbPath* OrbPath::reset() {
    autoCenter = true;
    return this;
}

OrbPath* OrbPath::setProperties(double newSpeed, int32_t mode, bool rotate) {
    // Direction comes from the mode, never from the sign: a speed of -80 is stored as 80.
    speed = std::abs(newSpeed);
    _mode = mode;
    autoRotate = rotate;
    return this;
}

OrbPath* OrbPath::start(rt::Array* nodes, double newSpeed, int32_t mode, bool rotate, bool nodesAsReference) {
    if (nodes) {
        if (nodesAsReference) {
            _nodes = rt::Ref<rt::Array>(nodes);
        } else {
            _nodes = rt::make<rt::Array>();
            _nodes->items = nodes->items;
        }
    }
    // The mode must be set before restart, which derives the first node and the step from it. With
    // an empty list the path is not restarted and `active` keeps its value.
    setProperties(newSpeed, mode, rotate);
    if (_nodes && _nodes->length() > 0) restart();
    return this;
}

// Does not place the object on the first node; it travels there from wherever it stands. With 4
// nodes, BACKWARD begins at index 3 with step -1, while YOYO begins at 0 with step 1.
OrbPath* OrbPath::restart() {
    finished = false;
    _firstUpdate = true;
    const int32_t count = _nodes ? _nodes->length() : 0;
    active = count > 0;
    if (active) {
        const bool backward = _mode == BACKWARD || _mode == LOOP_BACKWARD;
        nodeIndex = backward ? count - 1 : 0;
        _inc = backward ? -1 : 1;
    }
    return this;
}

// Clamps the index, puts the object on that node and heads for the following one. With 4 nodes, 9
// becomes 3, and in FORWARD mode that ends the path at once and calls onComplete. A path with
// nodes but no object raises an error here.
OrbPath* OrbPath::setNode(int32_t index) {
    const int32_t last = _nodes ? _nodes->length() - 1 : -1;
    nodeIndex = std::max(0, std::min(index, last));
    advancePath(true);
    return this;
}

void OrbPath::referencePosition() {
    OrbObject& o = *object;
    _point->set(o.x, o.y);
    if (autoCenter) _point->set(_point->x + o.get_width() * 0.5, _point->y + o.get_height() * 0.5);
}

void OrbPath::update(double elapsed) {
    if (!object) return;
    // The completion callback may drop the object's last owner; it stays alive to the end of this step.
    const rt::Ref<OrbObject> held(object);
    if (_firstUpdate) {
        // The object's own flag is saved before it is overwritten, so that onEnd can give it back.
        if (immovable) {
            _wasObjectImmovable = object->immovable;
            object->set_immovable(true);
        }
        _firstUpdate = false;
    }
    referencePosition();
    // With no node where the path points (its list was emptied while it ran) there is nothing to
    // steer toward: the object keeps its velocity.
    rt::Ref<OrbBasePoint> node(nodeAt(nodeIndex));
    if (!node) return;
    const double deltaX = node->x - _point->x, deltaY = node->y - _point->y;
    const bool horizontalOnly = axes == OrbAxes::X, verticalOnly = axes == OrbAxes::Y;

    // At speed 100 and 0.02 s a frame covers 2 units, so a node 1.5 units away counts as reached
    // instead of being overshot. At speed 0 the step is 0 and no node is ever reached.
    const double step = speed * elapsed;
    const bool arrived = horizontalOnly ? std::abs(deltaX) < step
                         : verticalOnly ? std::abs(deltaY) < step
                                        : std::sqrt(deltaX * deltaX + deltaY * deltaY) < step;
    if (arrived) node = advancePath(true);

    // The completion callback may have detached the object.
    if (!object || speed == 0) return;
    // Measured again because the snap moved the object, and the callback may have run another path
    // that overwrote the shared `_point`.
    referencePosition();
    if (node) {
        if (_point->equals(node)) object->velocity->set(0, 0);
        else calculateVelocity(node, horizontalOnly, verticalOnly);
    }
    if (autoRotate) {
        object->angularVelocity = 0;
        object->angularAcceleration = 0;
        object->set_angle(angle + angleOffset);
    }
    // Tested after the callback, so a callback that restarts the path clears `finished` and the
    // object keeps moving.
    if (finished) cancel();
}

// Expects `_point` to hold the object's current reference position. With a single-axis path the
// other axis keeps its velocity; with both axes, a target level with the object on one axis gets
// exactly 0 there.
void OrbPath::calculateVelocity(rt::Ref<OrbBasePoint> node, bool horizontalOnly, bool verticalOnly) {
    const OrbBasePoint& target = rt::deref(node);
    const rt::Ref<OrbBasePoint>& velocity = rt::deref(object).velocity;
    if (horizontalOnly || _point->y == target.y) {
        velocity->set_x(target.x > _point->x ? speed : -speed);
        angle = velocity->x < 0 ? 180 : 0;
        if (!horizontalOnly) velocity->set_y(0);
    } else if (verticalOnly || _point->x == target.x) {
        velocity->set_y(target.y > _point->y ? speed : -speed);
        angle = velocity->y < 0 ? -90 : 90;
        if (!verticalOnly) velocity->set_x(0);
    } else {
        // The velocity point itself is the work space: it becomes node minus `_point`, then is
        // scaled to `speed`. From (0, 0) to (30, 40) at speed 100 it ends as (60, 80).
        OrbPoint::subtractPoint(OrbPoint::copyFrom(velocity, node), _point);
        OrbPoint::set_length(velocity, speed);
        angle = OrbPoint::get_degrees(velocity);
    }
}

rt::Ref<OrbBasePoint> OrbPath::advancePath(bool snap) {
    if (snap) {
        if (const OrbBasePoint* node = nodeAt(nodeIndex)) {
            OrbObject& o = rt::deref(object);
            // The inverse of referencePosition: with autoCenter, a node at x 100 and an object 16
            // wide give x 92, so the centre falls on the node.
            if (axes == OrbAxes::X || axes == OrbAxes::XY) o.set_x(autoCenter ? node->x - o.get_width() * 0.5 : node->x);
            if (axes == OrbAxes::Y || axes == OrbAxes::XY) o.set_y(autoCenter ? node->y - o.get_height() * 0.5 : node->y);
        }
    }
    nodeIndex = rt::saturatingAdd(nodeIndex, _inc);
    const int32_t count = _nodes ? _nodes->length() : 0;
    bool callComplete = false;
    switch (_mode) {
        case BACKWARD:
            if (nodeIndex < 0) {
                nodeIndex = 0;
                callComplete = true;
                // Runs before the callback below; the other way round it would undo a restart made
                // by the callback.
                onEnd();
            }
            break;
        case LOOP_FORWARD:
            if (nodeIndex >= count) {
                callComplete = true;
                nodeIndex = 0;
            }
            break;
        case LOOP_BACKWARD:
            if (nodeIndex < 0) {
                nodeIndex = std::max(count - 1, 0);
                callComplete = true;
            }
            break;
        case YOYO:
            if (_inc > 0 && nodeIndex >= count) {
                // Turns to the node before the last, so the end is not visited twice: with 4 nodes
                // the index goes 3, 4, then back to 2. The other end goes 0, -1, then 1. A single
                // node stays at 0.
                nodeIndex = std::max(count - 2, 0);
                callComplete = true;
                _inc = -_inc;
            } else if (_inc <= 0 && nodeIndex < 0) {
                nodeIndex = 1 < count ? 1 : std::max(count - 1, 0);
                callComplete = true;
                _inc = -_inc;
            }
            break;
        default:
            if (nodeIndex >= count) {
                nodeIndex = count - 1;
                callComplete = true;
                onEnd();
            }
            break;
    }
    // Called once index and direction are settled, so the callback sees the next node. It may
    // change the list, so the node is looked up afterwards.
    if (callComplete && !onComplete.isNull()) rt::callValue(onComplete, rt::Value(this));
    return rt::Ref<OrbBasePoint>(nodeAt(nodeIndex));
}

// Stops the object where it is and does not call onComplete.
OrbPath* OrbPath::cancel() {
    onEnd();
    if (object) object->velocity->set(0, 0);
    return this;
}

// Can run twice for one ending, first from advancePath and then from cancel. Clearing the saved
// flag makes the second run leave the object's immovable state alone.
void OrbPath::onEnd() {
    finished = true;
    active = false;
    if (_wasObjectImmovable) rt::deref(object).set_immovable(*_wasObjectImmovable);
    _wasObjectImmovable.reset();
}

// Puts the points back in their pool and empties the list itself. An array taken by reference is
// therefore emptied for its other holders too.
void OrbPath::destroy() {
    if (_nodes) {
        for (const rt::Value& node : _nodes->items)
            if (auto* point = node.as<OrbBasePoint>()) point->put();
        _nodes->items.clear();
    }
    _nodes = nullptr;
    object = nullptr;
    onComplete = rt::Value();
}

void OrbPath::insertAt(rt::Ref<OrbBasePoint> node, int32_t index) {
    auto& items = rt::deref(_nodes).items;
    // An index past the end appends. Callers turn negative ones away first, since the cast would
    // make -1 a huge number and append as well.
    const size_t at = std::min(static_cast<size_t>(index), items.size());
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), rt::Value(node));
}

OrbPath* OrbPath::add(double x, double y) {
    rt::deref(_nodes).items.emplace_back(OrbBasePoint::get(x, y));
    return this;
}

OrbPath* OrbPath::addAt(double x, double y, int32_t index) {
    if (index >= 0) insertAt(OrbBasePoint::get(x, y), index);
    return this;
}

// Stores a pooled copy unless asReference is set; a point stored by reference is later given to
// put() by destroy, so the caller must not count on keeping it.
OrbPath* OrbPath::addPoint(rt::Ref<OrbBasePoint> node, bool asReference) {
    const OrbBasePoint& point = rt::deref(node);
    rt::deref(_nodes).items.emplace_back(asReference ? node : OrbBasePoint::get(point.x, point.y));
    return this;
}

OrbPath* OrbPath::addPointAt(rt::Ref<OrbBasePoint> node, int32_t index, bool asReference) {
    if (index < 0) return this;
    const OrbBasePoint& point = rt::deref(node);
    insertAt(asReference ? node : OrbBasePoint::get(point.x, point.y), index);
    return this;
}

// Removes the first entry that is this very point, not one with equal coordinates, and returns it
// without putting it back in the pool.
rt::Ref<OrbBasePoint> OrbPath::remove(rt::Ref<OrbBasePoint> node) {
    auto& items = rt::deref(_nodes).items;
    const auto found = std::find_if(items.begin(), items.end(),
                                    [&](const rt::Value& v) { return v.as<OrbBasePoint>() == node.get(); });
    if (found == items.end() || !node) return nullptr;
    items.erase(found);
    return node;
}

rt::Ref<OrbBasePoint> OrbPath::removeAt(int32_t index) {
    auto& items = rt::deref(_nodes).items;
    const int32_t count = static_cast<int32_t>(items.size());
    if (count == 0) return nullptr;
    // Too large an index takes the last node, and a negative one counts from the end: with 4
    // nodes, -1 removes index 3 and -9 removes index 0.
    if (index >= count - 1) index = count - 1;
    else if (index < 0) index = std::max(count + index, 0);
    rt::Ref<OrbBasePoint> node(items[static_cast<size_t>(index)].as<OrbBasePoint>());
    items.erase(items.begin() + index);
    return node;
}

rt::Ref<OrbBasePoint> OrbPath::head() { return rt::Ref<OrbBasePoint>(nodeAt(0)); }

rt::Ref<OrbBasePoint> OrbPath::tail() { return rt::Ref<OrbBasePoint>(_nodes ? nodeAt(_nodes->length() - 1) : nullptr); }

// Null is ignored. The new list is shared, not copied, and nodeIndex is left as it was.
rt::Ref<rt::Array> OrbPath::set_nodes(rt::Ref<rt::Array> nodes) {
    if (nodes) _nodes = std::move(nodes);
    return _nodes;
}

bool OrbPath::set_immovable(bool value) {
    // Before the first update and after the end the object is not held: only the flag changes.
    // Without an object there is nothing to hold either.
    if (!_firstUpdate && !finished && value != immovable && object) {
        if (value) {
            _wasObjectImmovable = object->immovable;
            object->set_immovable(true);
        } else if (_wasObjectImmovable) {
            object->set_immovable(*_wasObjectImmovable);
            _wasObjectImmovable.reset();
        }
    }
    return immovable = value;
}

RT_REFLECT(OrbPath, "orb.path.OrbPath", rt::Object) {
    using T = OrbPath;
    const rt::Value none;
    r.construct([](rt::Args a) { return rt::make<OrbPath>(a.value(0).asArray()); });
    r.field("_nodes", &T::_nodes);
    r.field("speed", &T::speed);
    // Writes by name go through the setter, so they also hold or release the object during a run.
    r.property("immovable", &T::immovable, nullptr, &T::set_immovable);
    r.field("angle", &T::angle);
    r.field("autoCenter", &T::autoCenter);
    r.field("autoRotate", &T::autoRotate);
    r.field("angleOffset", &T::angleOffset);
    r.field("active", &T::active);
    r.functionField("onComplete", &T::onComplete);
    r.field("nodeIndex", &T::nodeIndex);
    r.field("finished", &T::finished);
    r.field("axes", &T::axes);
    r.field("_mode", &T::_mode);
    r.field("_inc", &T::_inc);
    r.field("_wasObjectImmovable", &T::_wasObjectImmovable);
    r.field("_firstUpdate", &T::_firstUpdate);
    r.field("object", &T::object);
    r.property("nodes", &T::get_nodes, &T::set_nodes);

    r.method("reset", &T::reset);
    // The defaults fill the last parameters and repeat those of the header; change both together.
    r.method("setProperties", &T::setProperties, {100.0, T::FORWARD, false});
    r.method("start", &T::start, {none, 100.0, T::FORWARD, false, false});
    r.method("restart", &T::restart);
    r.method("setNode", &T::setNode);
    r.method("update", &T::update);
    r.method("calculateVelocity", &T::calculateVelocity);
    r.method("advancePath", &T::advancePath, {true});
    r.method("cancel", &T::cancel);
    r.method("onEnd", &T::onEnd);
    r.method("destroy", &T::destroy);
    r.method("add", &T::add);
    r.method("addAt", &T::addAt);
    r.method("addPoint", &T::addPoint, {false});
    r.method("addPointAt", &T::addPointAt, {false});
    r.method("remove", &T::remove);
    r.method("removeAt", &T::removeAt);
    r.method("head", &T::head);
    r.method("tail", &T::tail);

    r.staticField("_point", &T::_point);
}
