/*
 * Runs the life cycle of a pooled point. `get` takes one from the static pool, writes its
 * coordinates and resets its two flags; `weak` does the same and then marks the point for release
 * after one use; `put` hands it back. Which side of the pool a point is on is known from its
 * flags, so they have to change together with each hand-over.
 */
#include "orb/math/OrbBasePoint.h"

#include <cmath>

#include "orb/math/OrbMath.h"
#include "orb/util/LabelValuePair.h"
#include "orb/util/OrbStringUtil.h"

OrbBasePoint::OrbBasePoint(double x, double y) {
    // Virtual calls in a constructor reach this class's own versions, as for every new point.
    set(x, y);
}

rt::Ref<OrbPool>& OrbBasePoint::pool() {
    static rt::Ref<OrbPool> pool = OrbPool::of<OrbBasePoint>("OrbBasePoint");
    return pool;
}

rt::Ref<OrbBasePoint> OrbBasePoint::get(double x, double y) {
    rt::Ref<OrbBasePoint> point = OrbPool::take<OrbBasePoint>(pool());
    point->set(x, y);
    // A reused point comes out with `_inPool` still true from its last `put`; left so, its next
    // `put` would return early and the point would not go back.
    point->_weak = false;
    point->_inPool = false;
    return point;
}

rt::Ref<OrbBasePoint> OrbBasePoint::weak(double x, double y) {
    rt::Ref<OrbBasePoint> point = get(x, y);
    point->_weak = true;
    return point;
}

OrbBasePoint* OrbBasePoint::set(double x, double y) {
    set_x(x);
    set_y(y);
    return this;
}

void OrbBasePoint::put() {
    if (_inPool) return;
    // Both flags change before the hand-over. With `_inPool` set a second `put` stops at the first
    // line, so one point cannot lie in the pool twice and reach two takers.
    _weak = false;
    _inPool = true;
    if (const rt::Ref<OrbPool>& p = pool()) p->putUnsafe(this);
}

bool OrbBasePoint::equals(const rt::Ref<OrbBasePoint>& point) {
    if (!point) rt::throwNullReference();
    const bool result = std::fabs(x - point->x) <= OrbMath::EPSILON && std::fabs(y - point->y) <= OrbMath::EPSILON;
    // Released after the comparison has read it. As an example, 1 and 1.00000005 differ by 5e-8
    // and count as equal.
    point->putWeak();
    return result;
}

std::string OrbBasePoint::toString() const {
    return OrbStringUtil::getDebugString({LabelValuePair::weak("x", x), LabelValuePair::weak("y", y)});
}

RT_REFLECT(OrbBasePoint, "orb.math.OrbBasePoint", rt::Object) {
    r.construct([](rt::Args a) { return rt::make<OrbBasePoint>(a.num(0), a.num(1)); });
    // Reads take the field, writes go through the virtual setter, so a subclass that overrides it
    // hears of them.
    r.property("x", &OrbBasePoint::x, nullptr, &OrbBasePoint::set_x);
    r.property("y", &OrbBasePoint::y, nullptr, &OrbBasePoint::set_y);
    r.field("_weak", &OrbBasePoint::_weak);
    r.field("_inPool", &OrbBasePoint::_inPool);
    r.method("set", &OrbBasePoint::set, {0.0, 0.0});
    r.method("put", &OrbBasePoint::put);
    r.method("putWeak", &OrbBasePoint::putWeak);
    r.method("equals", &OrbBasePoint::equals);
    r.method("destroy", &OrbBasePoint::destroy);
    r.method("toString", &OrbBasePoint::toString);
    r.staticField("pool", &OrbBasePoint::pool());
    r.staticMethod("get", &OrbBasePoint::get);
    r.staticMethod("weak", &OrbBasePoint::weak);
}
