/*
 * Turns the distances between points into fractions of the whole length, then interpolates between
 * two neighbouring points. addPoint records running distances, updatePath turns them into
 * fractions, and setMotion calls it before starting the tween. On each step update looks for the
 * segment that encloses scale, resuming from the index the last step left until start resets it.
 */
#include "orb/tweens/motion/LinearPath.h"

#include <algorithm>
#include <cmath>

#include "orb/tweens/OrbTweenManager.h"
#include "orb/util/OrbDestroyUtil.h"
#include "runtime/Error.h"

LinearPath::LinearPath(rt::Value options, rt::Ref<OrbTweenManager> manager)
    : Motion(std::move(options), std::move(manager)),
      points(rt::make<rt::Array>()),
      _pointD(rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value(0.0)})),
      _pointT(rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value(0.0)})) {}

// The first point adds no distance, as its zero is in _pointD from construction. Points (0,0),
// (3,4) and (3,14) give running distances 0, 5 and 15, and later the fractions 0, 1/3 and 1.
LinearPath* LinearPath::addPoint(double x, double y) {
    rt::Array& P = listOf(points);
    if (_last) {
        const double dx = x - _last->x, dy = y - _last->y;
        distance += std::sqrt(dx * dx + dy * dy);
        // The length is read before the push, so it is the index the new point is about to take.
        listOf(_pointD).set(P.length(), rt::Value(distance));
    }
    _last = OrbBasePoint::get(x, y);
    P.push(rt::Value(_last));
    return this;
}

rt::Ref<OrbBasePoint> LinearPath::getPoint(int32_t index) {
    const rt::Array& P = listOf(points);
    // Checked first because the modulo must not divide by zero; with three points, index 4 gives
    // point 1.
    if (P.length() == 0) throw rt::Error(rt::Value("No points have been added to the path yet."));
    return P.get(index % P.length()).as<OrbBasePoint>();
}

LinearPath* LinearPath::setMotion(double durationOrSpeed, bool useDuration) {
    // A path with too few points raises its error here, before duration or speed changes.
    updatePath();
    if (useDuration) {
        duration = durationOrSpeed;
        _speed = distance / durationOrSpeed;
    } else {
        _speed = durationOrSpeed;
        duration = distance / durationOrSpeed;
    }
    start();
    return this;
}

void LinearPath::updatePath() {
    const int32_t n = listOf(points).length();
    if (n < 2) throw rt::Error(rt::Value("A LinearPath must have at least 2 points to operate."));
    const rt::Array& D = listOf(_pointD);
    rt::Array& T = listOf(_pointT);
    // addPoint lengthens _pointD alone, so equal lengths mean the fractions are current.
    if (D.length() == T.length()) return;
    for (int32_t k = 0; k < n; ++k) {
        // A path whose points all coincide has no length: it sits on its last segment.
        const double t = distance > 0 ? D.get(k).toFloat() / distance : (k == n - 1 ? 1.0 : 0.0);
        T.set(k, rt::Value(t));
    }
}

LinearPath* LinearPath::start() {
    _index = backward ? listOf(points).length() - 1 : 0;
    OrbTween::start();
    return this;
}

void LinearPath::update(double elapsed) {
    // This places the object at the old position; the postUpdate at the end places it again at the
    // new one.
    Motion::update(elapsed);
    if (!points) return;
    const rt::Array& P = *points;
    const rt::Array& fractions = listOf(_pointT);
    const auto T = [&fractions](int32_t k) { return fractions.get(k).toFloat(); };
    // Points added since the last set-up have no fractions yet and wait for the next one.
    const int32_t n = std::min(P.length(), fractions.length());
    int32_t& i = _index;
    // A script may have put the index anywhere: the search starts from the nearest point.
    i = std::clamp(i, 0, std::max(n - 1, 0));
    int32_t next = 0;
    if (!backward) {
        if (i < n - 1) {
            while (scale > T(i + 1)) {
                // Stepping back to n - 2 keeps a next point to aim for, so a scale above 1 runs on
                // along the last segment.
                if (++i == n - 1) {
                    i = n - 2;
                    break;
                }
            }
        }
        next = i + 1;
    } else {
        if (i > 0) {
            // Backward, i is the higher end of the segment and walks down; stopping at 1 keeps
            // point 0 as the next.
            while (T(i - 1) > scale) {
                if (--i == 0) {
                    i = 1;
                    break;
                }
            }
        }
        next = i - 1;
    }
    _prevPoint = P.get(i).as<OrbBasePoint>();
    _nextPoint = P.get(next).as<OrbBasePoint>();
    if (!_prevPoint || !_nextPoint) rt::throwNullReference();
    const double from = T(i), to = T(next);
    // With fractions 0, 1/3 and 1, a scale of 0.5 lies a quarter into the second segment, so (3,4)
    // to (3,14) gives (3,6.5). Coinciding points have equal fractions, and the zero avoids
    // dividing by their difference.
    const double td = to != from ? (scale - from) / (to - from) : 0;
    x = _prevPoint->x + (_nextPoint->x - _prevPoint->x) * td;
    y = _prevPoint->y + (_nextPoint->y - _prevPoint->y) * td;
    postUpdate();
}

void LinearPath::destroy() {
    Motion::destroy();
    if (points)
        for (const rt::Value& point : points->items) OrbDestroyUtil::put(rt::Ref<OrbBasePoint>(point.as<OrbBasePoint>()));
    _last = OrbDestroyUtil::put(_last);
    _prevPoint = OrbDestroyUtil::put(_prevPoint);
    _nextPoint = OrbDestroyUtil::put(_nextPoint);
}

RT_REFLECT(LinearPath, "orb.tweens.motion.LinearPath", Motion) {
    r.construct([](rt::Args a) { return rt::make<LinearPath>(a.value(0), rt::Ref(a.object<OrbTweenManager>(1))); });
    r.field("distance", &LinearPath::distance);
    r.field("points", &LinearPath::points);
    r.field("_pointD", &LinearPath::_pointD);
    r.field("_pointT", &LinearPath::_pointT);
    r.field("_speed", &LinearPath::_speed);
    r.field("_index", &LinearPath::_index);
    r.field("_last", &LinearPath::_last);
    r.field("_prevPoint", &LinearPath::_prevPoint);
    r.field("_nextPoint", &LinearPath::_nextPoint);
    r.method("addPoint", &LinearPath::addPoint, {0.0, 0.0});
    r.method("getPoint", &LinearPath::getPoint, {0});
    r.method("setMotion", &LinearPath::setMotion, {true});
    r.method("updatePath", &LinearPath::updatePath);
    r.method("start", &LinearPath::start);
    r.method("update", &LinearPath::update);
    r.method("destroy", &LinearPath::destroy);
}
