#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "orb/math/OrbBasePoint.h"
#include "orb/util/IOrbPooled.h"
#include "orb/util/OrbPool.h"
#include "platform/geom/Rectangle.h"
#include "runtime/Reflect.h"
#include "runtime/ValuePool.h"

// An axis-aligned rectangle in floats, pooled like the point (see OrbBasePoint for the rules of
// `get`, `weak`, `put` and `putWeak`). Sizes may be zero or negative; nothing normalises them.
// Operations that read a rectangle or point argument release it when it is weak; none releases
// the rectangle it is called on, a result rectangle or a display-list rectangle. Their memory
// comes from the runtime's block pool, as points' does.
class OrbRect : public rt::Object, public IOrbPooled, public rt::PoolAllocated {
    RT_CLASS(OrbRect);

public:
    explicit OrbRect(double x = 0, double y = 0, double width = 0, double height = 0)
        : x(x), y(y), width(width), height(height) {}

    // The rectangle pool, made on first use; scripts may replace it with another OrbPool.
    static rt::Ref<OrbPool>& _pool();
    static rt::Ref<OrbPool> get_pool() { return _pool(); }
    static rt::Ref<OrbRect> get(double x = 0, double y = 0, double width = 0, double height = 0);
    static rt::Ref<OrbRect> weak(double x = 0, double y = 0, double width = 0, double height = 0);

    void put() override;
    void putWeak() {
        if (_weak) put();
    }
    OrbRect* setSize(double newWidth, double newHeight) {
        width = newWidth;
        height = newHeight;
        return this;
    }
    OrbRect* setPosition(double newX, double newY) {
        x = newX;
        y = newY;
        return this;
    }
    OrbRect* set(double newX = 0, double newY = 0, double newWidth = 0, double newHeight = 0) {
        x = newX;
        y = newY;
        width = newWidth;
        height = newHeight;
        return this;
    }
    OrbRect* copyFrom(const rt::Ref<OrbRect>& rect);
    // Writes this rectangle into the argument; result the argument.
    rt::Ref<OrbRect> copyTo(const rt::Ref<OrbRect>& rect) const;
    OrbRect* copyFromFlash(const platform::Rectangle& rect);
    platform::Rectangle copyToFlash() const { return {x, y, width, height}; }
    platform::Rectangle& copyToFlash(platform::Rectangle& rect) const;
    // Strict on every edge: rectangles that only share an edge do not overlap.
    bool overlaps(const rt::Ref<OrbRect>& rect) const;
    // All four edges belong to the rectangle.
    bool containsPoint(const rt::Ref<OrbBasePoint>& point) const;
    // The smallest rectangle holding both (the C++ name of `union`).
    OrbRect* union_(const rt::Ref<OrbRect>& rect);
    OrbRect* floor();
    OrbRect* ceil();
    // Halves upward: 2.5 becomes 3, -2.5 becomes -2.
    OrbRect* round();
    OrbRect* fromTwoPoints(const rt::Ref<OrbBasePoint>& point1, const rt::Ref<OrbBasePoint>& point2);
    OrbRect* unionWithPoint(const rt::Ref<OrbBasePoint>& point);
    OrbRect* offset(double dx, double dy);
    // The axis-aligned box around this rectangle turned by `degrees` about `origin`, measured
    // from the top-left corner ((0, 0) when none), written into `newRect` or a pooled rectangle.
    rt::Ref<OrbRect> getRotatedBounds(double degrees, rt::Ref<OrbBasePoint> origin = nullptr,
                                      rt::Ref<OrbRect> newRect = nullptr) const;
    // The turn of a rotatedBoundsInto call, kept for the next one: most sprites keep their angle
    // from frame to frame, and its cosine and sine were much of the cost.
    struct Turn {
        bool known = false;
        uint64_t degreesBits = 0;
        double d = 0, cos = 1, sin = 0;

        // The turn by `degrees`: the angle brought into [0, 360), with its cosine and sine.
        static Turn of(double degrees);
        // This turn when it was made for these very degrees, else a new one kept in its place.
        const Turn& keptFor(double degrees) {
            if (!known || degreesBits != std::bit_cast<uint64_t>(degrees)) *this = of(degrees);
            return *this;
        }
    };
    struct Box {
        double x, y, width, height;
    };
    // The box around the rectangle (x, y, width, height) turned by `turn` about the point
    // (originX, originY) from its top-left corner.
    static Box turnedBox(const Turn& turn, double x, double y, double width, double height, double originX,
                         double originY) {
        if (turn.d == 0) return {x, y, width, height};
        const double c = turn.cos, s = turn.sin;
        const double left = -originX, top = -originY;
        const double right = width - originX, bottom = height - originY;
        const double px = originX + x, py = originY + y;
        // The corner that is leftmost and the one that is topmost, by quadrant (a NaN angle
        // takes the last).
        const bool leftSide = !(turn.d >= 90 && turn.d < 270), upper = turn.d < 180;
        return {px + (leftSide ? left : right) * c - (upper ? bottom : top) * s,
                py + (upper ? left : right) * s + (leftSide ? top : bottom) * c,
                std::fabs(width * c) + std::fabs(height * s), std::fabs(width * s) + std::fabs(height * c)};
    }
    // The same box written into `out` (which may be this rectangle); `origin` is not released.
    // With `last`, the turn's trigonometry is taken from there when the angle is the same.
    void rotatedBoundsInto(double degrees, const OrbBasePoint& origin, OrbRect& out, Turn* last = nullptr) const;
    void destroy() override {}
    bool equals(const rt::Ref<OrbRect>& rect) const;
    // The overlap of both, written into `result` (a pooled rectangle when none). When they do
    // not overlap the result keeps what it held: a new one stays (0, 0, 0, 0).
    rt::Ref<OrbRect> intersection(const rt::Ref<OrbRect>& rect, rt::Ref<OrbRect> result = nullptr) const;
    // "(x: 0 | y: 0 | w: 10 | h: 20.5)".
    std::string toString() const;

    double get_left() const { return x; }
    double set_left(double value);
    double get_right() const { return x + width; }
    double set_right(double value);
    double get_top() const { return y; }
    double set_top(double value);
    double get_bottom() const { return y + height; }
    double set_bottom(double value);
    bool get_isEmpty() const { return width == 0 || height == 0; }

    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    bool _weak = false;
    bool _inPool = false;
};
