#pragma once

#include <cstdint>
#include <optional>

#include "orb/math/OrbBasePoint.h"
#include "orb/util/IOrbDestroyable.h"
#include "runtime/Array.h"
#include "runtime/Reflect.h"
#include "runtime/Weak.h"

class OrbObject;

// Moves one object along an ordered list of nodes (world points) at a constant speed. It sets
// the object's velocity toward the node approached each frame and, once the object is within one
// frame's travel of it, places the object on the node and turns to the next one under the mode:
// one pass forward or backward, endless loops either way, or back and forth. The object's update
// calls `update` while the path is `active`, before it integrates the motion.
class OrbPath : public rt::Object, public IOrbDestroyable {
    RT_CLASS(OrbPath);

public:
    // Traversal modes, compared by equality; any other value acts as FORWARD.
    static constexpr int32_t FORWARD = 0x0;
    static constexpr int32_t BACKWARD = 0x1;
    static constexpr int32_t LOOP_FORWARD = 0x10;
    static constexpr int32_t LOOP_BACKWARD = 0x100;
    static constexpr int32_t YOYO = 0x1000;

    // Scratch holder of the object's reference position, shared by every path.
    static rt::Ref<OrbBasePoint> _point;

    // A shallow copy of the nodes, or none.
    explicit OrbPath(rt::Array* nodes = nullptr);
    ~OrbPath() override;

    rt::Ref<rt::Array> _nodes;
    double speed = 0;
    bool immovable = false;
    // Heading of the last velocity, in degrees (0 right, 90 down).
    double angle = 0;
    bool autoCenter = true;
    bool autoRotate = false;
    double angleOffset = 0;
    bool active = false;
    // A function of the path, called at each end of it; null for none.
    rt::Value onComplete;
    int32_t nodeIndex = 0;
    bool finished = false;
    int32_t axes = 0x11;
    int32_t _mode = FORWARD;
    int32_t _inc = 1;
    std::optional<bool> _wasObjectImmovable;
    bool _firstUpdate = false;
    // The object moved, a back-link: the object holds its path, sets this in its `path` setter and
    // clears it when it takes another path or goes.
    rt::Weak<OrbObject> object;

    OrbPath* reset();
    OrbPath* setProperties(double speed = 100, int32_t mode = FORWARD, bool autoRotate = false);
    OrbPath* start(rt::Array* nodes = nullptr, double speed = 100, int32_t mode = FORWARD, bool autoRotate = false,
                   bool nodesAsReference = false);
    OrbPath* restart();
    OrbPath* setNode(int32_t nodeIndex);
    void update(double elapsed);
    void calculateVelocity(rt::Ref<OrbBasePoint> node, bool horizontalOnly, bool verticalOnly);
    // Places the object on the current node (when `snap`), steps to the next node under the mode
    // and handles the ends; the node now approached, or null when `nodeIndex` is outside the list.
    rt::Ref<OrbBasePoint> advancePath(bool snap = true);
    OrbPath* cancel();
    void onEnd();
    void destroy() override;

    OrbPath* add(double x, double y);
    OrbPath* addAt(double x, double y, int32_t index);
    OrbPath* addPoint(rt::Ref<OrbBasePoint> node, bool asReference = false);
    OrbPath* addPointAt(rt::Ref<OrbBasePoint> node, int32_t index, bool asReference = false);
    rt::Ref<OrbBasePoint> remove(rt::Ref<OrbBasePoint> node);
    rt::Ref<OrbBasePoint> removeAt(int32_t index);
    rt::Ref<OrbBasePoint> head();
    rt::Ref<OrbBasePoint> tail();

    rt::Ref<rt::Array> get_nodes() const { return _nodes; }
    rt::Ref<rt::Array> set_nodes(rt::Ref<rt::Array> nodes);
    bool set_immovable(bool value);

private:
    OrbBasePoint* nodeAt(int32_t index) const;
    // `_point` := the object's position, or its centre with `autoCenter`.
    void referencePosition();
    void insertAt(rt::Ref<OrbBasePoint> node, int32_t index);
};
