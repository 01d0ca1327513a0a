// Path simplification of OrbTypedPathfinder: the reductions a found path goes through.

#include "orb/math/OrbPoint.h"
#include "orb/path/OrbPathSimplifier.h"
#include "orb/path/OrbTypedPathfinder.h"
#include "orb/path/OrbTypedPathfinderData.h"
#include "orb/tile/OrbBaseTilemap.h"
#include "runtime/Error.h"
#include "runtime/Function.h"

namespace {

OrbBasePoint& pointAt(const rt::Array& points, int32_t i) { return rt::deref(points.get(i).as<OrbBasePoint>()); }

// Later entries move down by one, so index i then names the entry that followed the dropped one.
void removeAt(rt::Array& points, int32_t i) { points.items.erase(points.items.begin() + i); }

// The greedy line-of-sight pass: drops entry i while `clear(i - 1, i + 1)` holds, else moves on.
template <class Clear>
void dropWhileClear(rt::Array& points, Clear clear) {
    // After a drop i stays, so the same near point is tried against the next one further on. With
    // A, B, C, D: if A sees C, B goes, and the next test is A to D over C. The length is read anew
    // each round, and a list of fewer than three points is left as it is.
    for (int32_t i = 1; i < points.length() - 1;) {
        if (clear(pointAt(points, i - 1), pointAt(points, i + 1))) removeAt(points, i);
        else ++i;
    }
}

}  // namespace

rt::Ref<rt::Array> OrbTypedPathfinder::simplifyPath(OrbTypedPathfinderData* data, rt::Ref<rt::Array> points,
                                                    rt::Ref<rt::EnumValue> simplify) {
    const rt::EnumValue& how = rt::deref(simplify);
    // An argument the enum value does not carry reads as null instead of past the end of the list.
    const auto arg = [&how](size_t i) { return i < how.args.size() ? how.args[i] : rt::Value(); };
    switch (how.index) {
        case OrbPathSimplifier::LINE: simplifyLine(points.get()); break;
        case OrbPathSimplifier::RAY: simplifyRay(data, points.get()); break;
        case OrbPathSimplifier::RAY_STEP: simplifyRayStep(data, points.get(), arg(0).toFloat()); break;
        case OrbPathSimplifier::RAY_BOX: simplifyRayBox(data, points.get(), arg(0).toFloat(), arg(1).toFloat()); break;
        case OrbPathSimplifier::CUSTOM:
            // The function's result is returned as the path, so it may be another array than the
            // one passed in.
            return rt::Ref<rt::Array>(rt::callValue(arg(0), rt::Value(data), rt::Value(points)).asArray());
        default: break;
    }
    return points;
}

void OrbTypedPathfinder::simplifyLine(rt::Array* list) {
    rt::Array& points = rt::deref(list);
    // Going backwards, a removal shifts only entries already visited, and `next` is the nearest
    // point that was kept.
    for (int32_t i = points.length() - 2; i >= 1; --i) {
        const OrbBasePoint& point = pointAt(points, i);
        const OrbBasePoint& next = pointAt(points, i + 1);
        const OrbBasePoint& prev = pointAt(points, i - 1);
        // IEEE division: a zero divisor gives an infinity, 0 / 0 a NaN that equals nothing.
        const double slopePrev = (point.x - prev.x) / (point.y - prev.y);
        const double slopeNext = (point.x - next.x) / (point.y - next.y);
        // For (0,0), (8,8), (16,16) both slopes are 1 and the middle goes; with (24,8) as the last
        // point they are 1 and minus infinity, and it stays. On a level run such as (0,5), (8,5),
        // (16,5) the slopes are infinities of opposite sign, so the test for a shared y is what
        // catches it.
        if (prev.x == next.x || prev.y == next.y || slopePrev == slopeNext) removeAt(points, i);
    }
}

void OrbTypedPathfinder::simplifyRay(OrbTypedPathfinderData* data, rt::Array* list) {
    OrbBaseTilemap& grid = rt::deref(rt::deref(data).map);
    // One scratch point serves the whole pass and is given back after it; the result the ray
    // leaves there is not read.
    const rt::Ref<OrbBasePoint> scratch = OrbBasePoint::get(0, 0);
    dropWhileClear(rt::deref(list), [&](OrbBasePoint& from, OrbBasePoint& to) {
        return grid.ray(rt::Ref<OrbBasePoint>(&from), rt::Ref<OrbBasePoint>(&to), scratch);
    });
    scratch->put();
}

void OrbTypedPathfinder::simplifyRayStep(OrbTypedPathfinderData* data, rt::Array* list, double resolution) {
    OrbBaseTilemap& grid = rt::deref(rt::deref(data).map);
    const rt::Ref<OrbBasePoint> scratch = OrbBasePoint::get(0, 0);
    dropWhileClear(rt::deref(list), [&](OrbBasePoint& from, OrbBasePoint& to) {
        return grid.rayStep(rt::Ref<OrbBasePoint>(&from), rt::Ref<OrbBasePoint>(&to), scratch, resolution);
    });
    scratch->put();
}

void OrbTypedPathfinder::simplifyRayBox(OrbTypedPathfinderData* data, rt::Array* list, double width, double height) {
    OrbBaseTilemap& grid = rt::deref(rt::deref(data).map);
    // A width of 16 gives w = 15, so the corners lie 7.5 to either side of the point. At a size of
    // 1 by 1 the four rays fall together on the line between the points.
    const double w = width - 1, h = height - 1;
    const rt::Ref<OrbBasePoint> start = OrbBasePoint::get(0, 0);
    const rt::Ref<OrbBasePoint> end = OrbBasePoint::get(0, 0);
    // The four segments join the same corners of the boxes around both points, clockwise from
    // the top-left; the first blocked one ends the test.
    dropWhileClear(rt::deref(list), [&](OrbBasePoint& from, OrbBasePoint& to) {
        // The corners are worked out on copies, so the path's own points do not move. Each test
        // copies afresh, so it does not matter where an early return leaves the two scratch
        // points.
        OrbPoint::subtract(OrbPoint::copyFrom(start, rt::Ref<OrbBasePoint>(&from)), w * 0.5, h * 0.5);
        OrbPoint::subtract(OrbPoint::copyFrom(end, rt::Ref<OrbBasePoint>(&to)), w * 0.5, h * 0.5);
        if (!grid.ray(start, end)) return false;
        // Both ends shift by the same amount, which keeps the four rays parallel: right by w, down
        // by h, then left by w.
        OrbPoint::add(start, w, 0);
        OrbPoint::add(end, w, 0);
        if (!grid.ray(start, end)) return false;
        OrbPoint::add(start, 0, h);
        OrbPoint::add(end, 0, h);
        if (!grid.ray(start, end)) return false;
        OrbPoint::subtract(start, w, 0);
        OrbPoint::subtract(end, w, 0);
        return grid.ray(start, end);
    });
    start->put();
    end->put();
}
