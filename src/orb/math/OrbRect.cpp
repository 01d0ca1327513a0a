/*
 * Computes with axis-aligned rectangles held as a corner and a size, and recycles them through one
 * pool shared by the class. A rectangle leaves the pool through `get` or `weak` and returns
 * through `put`, with `_weak` and `_inPool` tracking its stage. Operations that read another
 * OrbRect or a point take its numbers before releasing it. Rotation passes from `getRotatedBounds`
 * through `rotatedBoundsInto` to a Turn and the box built from it. The block at the end registers
 * the class for scripts.
 */
#include "orb/math/OrbRect.h"

#include <bit>
#include <cmath>
#include <numbers>

#include "orb/math/OrbMath.h"
#include "orb/util/LabelValuePair.h"
#include "orb/util/OrbStringUtil.h"
#include "platform/geom/RectangleObject.h"
#include "runtime/Numbers.h"

namespace {
// Smaller and larger operand, NaN when either is NaN.
double minOf(double a, double b) { return std::isnan(a) || std::isnan(b) ? NAN : (a < b ? a : b); }
// Comparisons with NaN are false, so without the test the outcome would depend on operand order:
// (NaN, 3) would give 3 and (3, NaN) would give NaN.
double maxOf(double a, double b) { return std::isnan(a) || std::isnan(b) ? NAN : (a > b ? a : b); }
}  // namespace

rt::Ref<OrbPool>& OrbRect::_pool() {
    static rt::Ref<OrbPool> pool = OrbPool::of<OrbRect>("OrbRect");
    return pool;
}

// A recycled rectangle may still carry values and flags from its last use, so all four numbers and
// both flags are written again.
rt::Ref<OrbRect> OrbRect::get(double x, double y, double width, double height) {
    rt::Ref<OrbRect> rect = OrbPool::take<OrbRect>(_pool());
    rect->set(x, y, width, height);
    rect->_weak = false;
    rect->_inPool = false;
    return rect;
}

rt::Ref<OrbRect> OrbRect::weak(double x, double y, double width, double height) {
    rt::Ref<OrbRect> rect = get(x, y, width, height);
    // Must follow `get`, which clears the flag; set earlier, it would be lost and `putWeak` would
    // not release the rectangle.
    rect->_weak = true;
    return rect;
}

void OrbRect::put() {
    // A second release is ignored, so the same object is not entered in the pool twice and handed
    // to two users.
    if (_inPool) return;
    _weak = false;
    _inPool = true;
    if (const rt::Ref<OrbPool>& pool = _pool()) pool->putUnsafe(this);
}

OrbRect* OrbRect::copyFrom(const rt::Ref<OrbRect>& rect) {
    OrbRect& r = rt::deref(rect);
    set(r.x, r.y, r.width, r.height);
    r.putWeak();
    return this;
}

rt::Ref<OrbRect> OrbRect::copyTo(const rt::Ref<OrbRect>& rect) const {
    rt::deref(rect).set(x, y, width, height);
    rect->putWeak();
    return rect;
}

OrbRect* OrbRect::copyFromFlash(const platform::Rectangle& rect) {
    return set(rect.x, rect.y, rect.width, rect.height);
}

platform::Rectangle& OrbRect::copyToFlash(platform::Rectangle& rect) const {
    rect = {x, y, width, height};
    return rect;
}

bool OrbRect::overlaps(const rt::Ref<OrbRect>& rect) const {
    OrbRect& r = rt::deref(rect);
    const bool result = r.x + r.width > x && x + width > r.x && r.y + r.height > y && y + height > r.y;
    r.putWeak();
    return result;
}

bool OrbRect::containsPoint(const rt::Ref<OrbBasePoint>& point) const {
    OrbBasePoint& p = rt::deref(point);
    const bool result = OrbMath::pointInCoordinates(p.x, p.y, x, y, width, height);
    p.putWeak();
    return result;
}

OrbRect* OrbRect::union_(const rt::Ref<OrbRect>& rect) {
    OrbRect& r = rt::deref(rect);
    // Works on edges, then turns them back into a size: (2, 0, 10, 10) with (5, 5, 10, 20) has
    // edges 2, 0, 15, 25 and gives (2, 0, 13, 25).
    const double minX = minOf(x, r.x), minY = minOf(y, r.y);
    const double maxX = maxOf(x + width, r.x + r.width), maxY = maxOf(y + height, r.y + r.height);
    r.putWeak();
    return set(minX, minY, maxX - minX, maxY - minY);
}

// Each number is floored by itself, so the right edge is not simply the old one floored: x 0.6 and
// width 1.6 end at 2.2, but become 0 and 1, ending at 1.
OrbRect* OrbRect::floor() {
    return set(rt::toInt32(std::floor(x)), rt::toInt32(std::floor(y)), rt::toInt32(std::floor(width)),
               rt::toInt32(std::floor(height)));
}

OrbRect* OrbRect::ceil() {
    return set(rt::toInt32(std::ceil(x)), rt::toInt32(std::ceil(y)), rt::toInt32(std::ceil(width)),
               rt::toInt32(std::ceil(height)));
}

OrbRect* OrbRect::round() {
    return set(rt::toInt32(std::floor(x + 0.5)), rt::toInt32(std::floor(y + 0.5)),
               rt::toInt32(std::floor(width + 0.5)), rt::toInt32(std::floor(height + 0.5)));
}

// The points may be any two opposite corners in either order: (8, 2) and (3, 6) give (3, 2, 5, 4).
OrbRect* OrbRect::fromTwoPoints(const rt::Ref<OrbBasePoint>& point1, const rt::Ref<OrbBasePoint>& point2) {
    OrbBasePoint& p1 = rt::deref(point1);
    OrbBasePoint& p2 = rt::deref(point2);
    const double minX = minOf(p1.x, p2.x), minY = minOf(p1.y, p2.y);
    const double maxX = maxOf(p1.x, p2.x), maxY = maxOf(p1.y, p2.y);
    p1.putWeak();
    p2.putWeak();
    return set(minX, minY, maxX - minX, maxY - minY);
}

OrbRect* OrbRect::unionWithPoint(const rt::Ref<OrbBasePoint>& point) {
    OrbBasePoint& p = rt::deref(point);
    const double minX = minOf(x, p.x), minY = minOf(y, p.y);
    const double maxX = maxOf(x + width, p.x), maxY = maxOf(y + height, p.y);
    p.putWeak();
    return set(minX, minY, maxX - minX, maxY - minY);
}

OrbRect* OrbRect::offset(double dx, double dy) {
    x += dx;
    y += dy;
    return this;
}

rt::Ref<OrbRect> OrbRect::getRotatedBounds(double degrees, rt::Ref<OrbBasePoint> origin, rt::Ref<OrbRect> newRect) const {
    // The default origin is taken as weak, so the `putWeak` below returns it to the pool; the
    // default result comes from `get` and stays with the caller.
    if (!origin) origin = OrbBasePoint::weak(0, 0);
    if (!newRect) newRect = get();
    rotatedBoundsInto(degrees, *origin, *newRect);
    origin->putWeak();
    return newRect;
}

OrbRect::Turn OrbRect::Turn::of(double degrees) {
    Turn turn;
    // fmod keeps the sign of its first operand, so 450 gives 90, while -90 stays -90 and needs the
    // 360 added to become 270. A zero angle skips the trigonometry and keeps cosine 1 and sine 0.
    turn.d = std::fmod(degrees, 360);
    if (turn.d != 0) {
        if (turn.d < 0) turn.d += 360;
        const double radians = (std::numbers::pi / 180) * turn.d;
        turn.cos = std::cos(radians);
        turn.sin = std::sin(radians);
    }
    turn.known = true;
    // The raw input is kept, not the reduced angle, because `keptFor` compares the bits it is
    // called with; 90 and 450 therefore count as different turns.
    turn.degreesBits = std::bit_cast<uint64_t>(degrees);
    return turn;
}

void OrbRect::rotatedBoundsInto(double degrees, const OrbBasePoint& origin, OrbRect& n, Turn* last) const {
    // The box is complete before `n` is written, which lets `n` be this rectangle. Turning (0, 0,
    // 10, 20) by 90 degrees about its top-left corner gives about (-20, 0, 20, 10).
    const Box box = turnedBox(last ? last->keptFor(degrees) : Turn::of(degrees), x, y, width, height, origin.x,
                              origin.y);
    n.set(box.x, box.y, box.width, box.height);
}

bool OrbRect::equals(const rt::Ref<OrbRect>& rect) const {
    OrbRect& r = rt::deref(rect);
    const bool result = std::fabs(x - r.x) <= OrbMath::EPSILON && std::fabs(y - r.y) <= OrbMath::EPSILON &&
                        std::fabs(width - r.width) <= OrbMath::EPSILON &&
                        std::fabs(height - r.height) <= OrbMath::EPSILON;
    r.putWeak();
    return result;
}

rt::Ref<OrbRect> OrbRect::intersection(const rt::Ref<OrbRect>& rect, rt::Ref<OrbRect> result) const {
    if (!result) result = get();
    OrbRect& r = rt::deref(rect);
    // The overlap runs from the larger left edge to the smaller right edge: (0, 0, 10, 10) and (6,
    // 4, 10, 10) share x 6 to 10 and y 4 to 10, so (6, 4, 4, 6).
    const double x0 = x < r.x ? r.x : x;
    const double x1 = x + width > r.x + r.width ? r.x + r.width : x + width;
    // Edges that just meet give x1 == x0 and count as no overlap. Both early returns have to
    // release the argument as well.
    if (x1 <= x0) {
        r.putWeak();
        return result;
    }
    const double y0 = y < r.y ? r.y : y;
    const double y1 = y + height > r.y + r.height ? r.y + r.height : y + height;
    if (y1 <= y0) {
        r.putWeak();
        return result;
    }
    r.putWeak();
    result->set(x0, y0, x1 - x0, y1 - y0);
    return result;
}

std::string OrbRect::toString() const {
    return OrbStringUtil::getDebugString({LabelValuePair::weak("x", x), LabelValuePair::weak("y", y),
                                          LabelValuePair::weak("w", width), LabelValuePair::weak("h", height)});
}

// Moves the left edge and holds the right one: x 10 and width 20 with a new left of 15 give width
// 15, still ending at 30. The width is changed first because it needs the old x.
double OrbRect::set_left(double value) {
    width -= value - x;
    x = value;
    return value;
}

// The left edge stays, so a value below x gives a negative width: x 10 and right 4 leave width -6.
double OrbRect::set_right(double value) {
    width = value - x;
    return value;
}

double OrbRect::set_top(double value) {
    height -= value - y;
    y = value;
    return value;
}

double OrbRect::set_bottom(double value) {
    height = value - y;
    return value;
}

RT_REFLECT(OrbRect, "orb.math.OrbRect", rt::Object) {
    r.construct([](rt::Args a) { return rt::make<OrbRect>(a.num(0), a.num(1), a.num(2), a.num(3)); });
    r.field("x", &OrbRect::x);
    r.field("y", &OrbRect::y);
    r.field("width", &OrbRect::width);
    r.field("height", &OrbRect::height);
    r.property("left", &OrbRect::get_left, &OrbRect::set_left);
    r.property("right", &OrbRect::get_right, &OrbRect::set_right);
    r.property("top", &OrbRect::get_top, &OrbRect::set_top);
    r.property("bottom", &OrbRect::get_bottom, &OrbRect::set_bottom);
    r.property("isEmpty", &OrbRect::get_isEmpty);
    r.field("_weak", &OrbRect::_weak);
    r.field("_inPool", &OrbRect::_inPool);
    r.method("put", &OrbRect::put);
    r.method("putWeak", &OrbRect::putWeak);
    r.method("setSize", &OrbRect::setSize);
    r.method("setPosition", &OrbRect::setPosition);
    r.method("set", &OrbRect::set, {0.0, 0.0, 0.0, 0.0});
    r.method("copyFrom", &OrbRect::copyFrom);
    r.method("copyTo", &OrbRect::copyTo);
    r.method("copyFromFlash", &OrbRect::copyFromFlash);
    // The display-list rectangle given is written in place (a new one when null) and returned.
    r.method("copyToFlash", [](OrbRect* self, platform::RectangleObject* rect) {
        if (!rect) return rt::make<platform::RectangleObject>(self->copyToFlash());
        self->copyToFlash(*rect);
        return rt::Ref<platform::RectangleObject>(rect);
    });
    r.method("overlaps", &OrbRect::overlaps);
    r.method("containsPoint", &OrbRect::containsPoint);
    r.method("union", &OrbRect::union_);
    r.method("floor", &OrbRect::floor);
    r.method("ceil", &OrbRect::ceil);
    r.method("round", &OrbRect::round);
    r.method("fromTwoPoints", &OrbRect::fromTwoPoints);
    r.method("unionWithPoint", &OrbRect::unionWithPoint);
    r.method("offset", &OrbRect::offset);
    r.method("getRotatedBounds", &OrbRect::getRotatedBounds);
    r.method("destroy", &OrbRect::destroy);
    r.method("equals", &OrbRect::equals);
    r.method("intersection", &OrbRect::intersection);
    r.method("toString", &OrbRect::toString);
    r.staticMethod("get", &OrbRect::get);
    r.staticMethod("weak", &OrbRect::weak);
    // Registers the address of the shared pool reference itself, so a pool assigned by a script is
    // the one `get` and `put` use from then on.
    r.staticField("_pool", &OrbRect::_pool());
    r.staticProperty("pool", &OrbRect::get_pool);
}
