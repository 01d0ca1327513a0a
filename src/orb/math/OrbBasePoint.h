#pragma once

#include <string>
#include <typeinfo>

#include "orb/util/IOrbPooled.h"
#include "orb/util/OrbPool.h"
#include "runtime/Reflect.h"
#include "runtime/ValuePool.h"

// The object behind every OrbPoint: a mutable pair of coordinates taken from one static pool
// and given back to it, so the many short-lived points of each frame cost no allocation once
// the pool is warm.
//
// Pool rules: `get` takes the most recently returned point (or a new one), `weak` takes one
// meant for a single use as an argument, `put` gives a point back once (the `_inPool` flag makes
// a second `put` a no-op, so returning never searches the pool). An operation that releases its
// weak arguments calls `putWeak` on them after reading them. A point is not used after it went
// back to the pool. Points are small and made by the thousand (a sprite holds a dozen), so
// their memory comes from the runtime's block pool, without the general allocator's overhead.
class OrbBasePoint : public rt::Object, public IOrbPooled, public rt::PoolAllocated {
    RT_CLASS(OrbBasePoint);

public:
    explicit OrbBasePoint(double x = 0, double y = 0);

    // The point pool, made on first use; scripts may replace it with another OrbPool.
    static rt::Ref<OrbPool>& pool();
    static rt::Ref<OrbBasePoint> get(double x = 0, double y = 0);
    static rt::Ref<OrbBasePoint> weak(double x = 0, double y = 0);

    // Sets x, then y, through the virtual setters; result the point itself.
    virtual OrbBasePoint* set(double x = 0, double y = 0);
    // `set`, written straight into a plain point: the same result without the virtual calls,
    // which were much of the cost of the scratch points every sprite writes each frame.
    void assign(double newX, double newY) {
        if (typeid(*this) != typeid(OrbBasePoint)) {
            set(newX, newY);
            return;
        }
        x = newX;
        y = newY;
    }
    void put() override;
    void putWeak() {
        if (_weak) put();
    }
    // Both coordinates within OrbMath.EPSILON of the other's (NaN never is); releases a weak
    // argument.
    bool equals(const rt::Ref<OrbBasePoint>& point);
    void destroy() override {}
    // "(x: 1 | y: 2.5)", each coordinate rounded as debug texts round numbers.
    std::string toString() const;
    virtual double set_x(double value) { return x = value; }
    virtual double set_y(double value) { return y = value; }

    double x = 0;
    double y = 0;
    bool _weak = false;
    bool _inPool = false;
};
