/*
 * Moves a position along joined quadratic curves by giving each one a stretch of the progress from
 * 0 to 1. addPoint marks the tables stale, and updatePath, called from setMotion, measures the
 * curves and rebuilds them. On each step update finds the curve that holds scale, converts scale
 * to a progress within that curve and evaluates it. The curve index is kept between steps and
 * reset by start.
 */
#include "orb/tweens/motion/QuadPath.h"

#include <algorithm>
#include <cmath>

#include "orb/tweens/OrbTweenManager.h"
#include "orb/tweens/motion/QuadMotion.h"
#include "orb/util/OrbDestroyUtil.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"

namespace {
constexpr double kNudge = 1e-7;

// Compares each axis on its own, so the tolerance is a square around the point, edges included.
bool near(double cx, double cy, const OrbBasePoint& p) {
    return std::fabs(cx - p.x) <= kNudge && std::fabs(cy - p.y) <= kNudge;
}
}  // namespace

QuadPath::QuadPath(rt::Value options, rt::Ref<OrbTweenManager> manager)
    : Motion(std::move(options), std::move(manager)),
      _points(rt::make<rt::Array>()),
      _curveT(rt::make<rt::Array>()),
      _curveD(rt::make<rt::Array>()) {}

void QuadPath::renew(rt::Value options, rt::Ref<OrbTweenManager> manager) {
    Motion::renew(std::move(options), std::move(manager));
    for (rt::Ref<rt::Array>* list : {&_points, &_curveT, &_curveD}) {
        // A count of 1 means this path is the sole holder; a list held elsewhere is replaced, so
        // its other holder keeps the contents.
        if (*list && (*list)->refCount() == 1) (*list)->items.clear();
        else *list = rt::make<rt::Array>();
    }
    _distance = _speed = 0;
    _index = _numSegs = 0;
    _updateCurve = true;
    _a = _b = _c = nullptr;
}

QuadPath* QuadPath::addPoint(double x, double y) {
    _updateCurve = true;
    listOf(_points).push(rt::Value(OrbBasePoint::get(x, y)));
    return this;
}

rt::Ref<OrbBasePoint> QuadPath::getPoint(int32_t index) {
    const rt::Array& P = listOf(_points);
    // The modulo below needs a length above zero; with five points, index 6 gives point 1.
    if (P.length() == 0) throw rt::Error(rt::Value("No points have been added to the path yet."));
    return P.get(index % P.length()).as<OrbBasePoint>();
}

QuadPath* QuadPath::setMotion(double durationOrSpeed, bool useDuration) {
    // Sets _distance, which both branches divide, and raises its error before duration or speed
    // changes.
    updatePath();
    if (useDuration) {
        duration = durationOrSpeed;
        _speed = _distance / durationOrSpeed;
    } else {
        _speed = durationOrSpeed;
        duration = _distance / durationOrSpeed;
    }
    start();
    return this;
}

void QuadPath::updatePath() {
    const rt::Array& P = listOf(_points);
    const int32_t count = P.length();
    // Each curve adds two points to the single start, so valid counts are 3, 5, 7 and so on. The
    // check comes before the stale flag and so applies on every call.
    if (count % 2 == 0 || count < 3)
        throw rt::Error(rt::Value("A QuadPath must have at least 3 points to operate and number of points must be a odd."));
    if (!_updateCurve) return;
    rt::Array& L = listOf(_curveD);
    rt::Array& T = listOf(_curveT);
    _updateCurve = false;
    _distance = 0;
    _numSegs = (count - 1) / 2;
    L.items.clear();
    T.items.clear();
    for (int32_t k = 0; k < _numSegs; ++k) {
        // Neighbouring curves share a point: curve 0 uses points 0 to 2 and curve 1 uses points 2
        // to 4.
        const double length = getCurveLength(P.get(2 * k).as<OrbBasePoint>(), P.get(2 * k + 1).as<OrbBasePoint>(),
                                             P.get(2 * k + 2).as<OrbBasePoint>());
        L.push(rt::Value(length));
        _distance += length;
    }
    double done = 0;
    for (int32_t k = 0; k < _numSegs; ++k) {
        done += L.get(k).toFloat();
        // A path without length sits on its last curve.
        T.push(rt::Value(_distance > 0 ? done / _distance : 0.0));
    }
    // An exact 1 replaces a sum that rounding may leave slightly off. With the zero put in front,
    // entry k is where curve k begins and entry k + 1 where it ends: lengths 10 and 30 give 0,
    // 0.25 and 1.
    T.set(_numSegs - 1, rt::Value(1.0));
    T.items.insert(T.items.begin(), rt::Value(0.0));
}

QuadPath* QuadPath::start() {
    // The index counts curves, not points. Before the tables are built the count is 0 and this
    // gives -1, which update clamps to 0.
    _index = backward ? rt::wrapSub(_numSegs, 1) : 0;
    OrbTween::start();
    return this;
}

void QuadPath::update(double elapsed) {
    Motion::update(elapsed);
    if (_points) {
        const rt::Array& points = *_points;
        const rt::Array& fractions = listOf(_curveT);
        const auto T = [&fractions](int32_t k) { return fractions.get(k).toFloat(); };
        const auto P = [&points](int32_t k) { return rt::Ref<OrbBasePoint>(points.get(k).as<OrbBasePoint>()); };
        // A script may have put the count and the index anywhere: the search keeps to the
        // segments that have fractions, and starts from the nearest one.
        const int32_t m = std::clamp(_numSegs, 0, fractions.length());
        int32_t& i = _index;
        i = std::clamp(i, 0, std::max(m - 1, 0));
        double td = 0;
        if (!backward) {
            if (i < m - 1)
                while (scale > T(i + 1))
                    if (++i == m - 1) break;
            const double span = T(i + 1) - T(i);
            // With fractions 0, 0.25 and 1, a scale of 0.4 is 0.2 of the way into curve 1. A curve
            // without a span stays at its first point instead of dividing by zero.
            td = span != 0 ? (scale - T(i)) / span : 0;
            _a = P(2 * i);
            _b = P(2 * i + 1);
            _c = P(2 * i + 2);
        } else {
            if (i > 0)
                while (T(i) > scale)
                    if (--i == 0) break;
            const double span = T(i) - T(i + 1);
            // Backward, the curve is run from its end to its start, with points and progress both
            // reversed. The same scale of 0.4 gives (0.4 - 1) / (0.25 - 1) = 0.8 from the far end,
            // which is the same place.
            td = span != 0 ? (scale - T(i + 1)) / span : 0;
            _a = P(2 * i + 2);
            _b = P(2 * i + 1);
            _c = P(2 * i);
        }
        if (!_a || !_b || !_c) rt::throwNullReference();
        const double u = 1 - td;
        x = u * u * _a->x + 2 * u * td * _b->x + td * td * _c->x;
        y = u * u * _a->y + 2 * u * td * _b->y + td * td * _c->y;
    }
    // Runs even when the list is null, placing the object at the last known position.
    postUpdate();
}

void QuadPath::destroy() {
    Motion::destroy();
    if (_points)
        for (const rt::Value& point : _points->items) OrbDestroyUtil::put(rt::Ref<OrbBasePoint>(point.as<OrbBasePoint>()));
    _a = OrbDestroyUtil::put(_a);
    _b = OrbDestroyUtil::put(_b);
    _c = OrbDestroyUtil::put(_c);
}

double QuadPath::getCurveLength(const rt::Ref<OrbBasePoint>& start, const rt::Ref<OrbBasePoint>& control,
                                const rt::Ref<OrbBasePoint>& end) {
    if (!start || !control || !end) rt::throwNullReference();
    double cx = control->x, cy = control->y;
    // With the control point exactly on either end, the divisor BA + C2 in curveLength comes to
    // zero. The second test looks at the control point as the first one may have moved it.
    if (near(cx, cy, *start)) cx += kNudge, cy += kNudge;
    if (near(cx, cy, *end)) cx += kNudge, cy += kNudge;
    return QuadMotion::curveLength(start->x, start->y, cx, cy, end->x, end->y);
}

RT_REFLECT(QuadPath, "orb.tweens.motion.QuadPath", Motion) {
    r.construct([](rt::Args a) { return rt::make<QuadPath>(a.value(0), rt::Ref(a.object<OrbTweenManager>(1))); });
    r.field("_points", &QuadPath::_points);
    r.field("_distance", &QuadPath::_distance);
    r.field("_speed", &QuadPath::_speed);
    r.field("_index", &QuadPath::_index);
    r.field("_numSegs", &QuadPath::_numSegs);
    r.field("_updateCurve", &QuadPath::_updateCurve);
    r.field("_curveT", &QuadPath::_curveT);
    r.field("_curveD", &QuadPath::_curveD);
    r.field("_a", &QuadPath::_a);
    r.field("_b", &QuadPath::_b);
    r.field("_c", &QuadPath::_c);
    r.method("addPoint", &QuadPath::addPoint, {0.0, 0.0});
    r.method("getPoint", &QuadPath::getPoint, {0});
    r.method("setMotion", &QuadPath::setMotion, {true});
    r.method("updatePath", &QuadPath::updatePath);
    r.method("start", &QuadPath::start);
    r.method("update", &QuadPath::update);
    r.method("destroy", &QuadPath::destroy);
    r.method("getCurveLength", &QuadPath::getCurveLength);
}
