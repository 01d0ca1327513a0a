/*
 * Measures a finished swipe from its two points and two tick counts. Distance, angle and duration
 * are computed at each call, so they follow the points if those are changed later. A missing point
 * raises the null-reference error in the distance and angle getters.
 */
#include "orb/input/OrbSwipe.h"

#include <cmath>
#include <numbers>

#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/util/LabelValuePair.h"
#include "orb/util/OrbStringUtil.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"

OrbSwipe::OrbSwipe(int32_t id, rt::Ref<OrbBasePoint> startPosition, rt::Ref<OrbBasePoint> endPosition,
                   int32_t startTimeInTicks)
    : ID(id),
      startPosition(std::move(startPosition)),
      endPosition(std::move(endPosition)),
      _startTimeInTicks(startTimeInTicks),
      _endTimeInTicks(OrbG::game ? OrbG::game->ticks : 0) {}

double OrbSwipe::get_distance() const {
    const OrbBasePoint &start = rt::deref(startPosition), &end = rt::deref(endPosition);
    const double dy = start.y - end.y, dx = start.x - end.x;
    return std::sqrt(dy * dy + dx * dx);
}

double OrbSwipe::get_radians() const {
    const OrbBasePoint &start = rt::deref(startPosition), &end = rt::deref(endPosition);
    // The differences run from start to end, which sets the direction. A press that did not move
    // gives atan2(0, 0), which is 0, the same as a move to the right.
    return std::atan2(end.y - start.y, end.x - start.x);
}

// Ranges from -180 to 180: a move straight up the screen gives -90.
double OrbSwipe::get_degrees() const { return get_radians() * (180 / std::numbers::pi); }

// The wrapping subtraction keeps the result right when the tick counter overflows: from 2147483647
// to -2147482649 is 1000 ticks, or 1 second.
double OrbSwipe::get_duration() const { return rt::wrapSub(_endTimeInTicks, _startTimeInTicks) / 1000.0; }

std::string OrbSwipe::toString() const {
    return OrbStringUtil::getDebugString(
        {LabelValuePair::weak("ID", ID), LabelValuePair::weak("start", rt::Value(startPosition)),
         LabelValuePair::weak("end", rt::Value(endPosition)), LabelValuePair::weak("distance", get_distance()),
         LabelValuePair::weak("degrees", get_degrees()), LabelValuePair::weak("duration", get_duration())});
}

RT_REFLECT(OrbSwipe, "orb.input.OrbSwipe", rt::Object) {
    // Scripts pass only the start time; the end time is still read from the game.
    r.construct([](rt::Args a) {
        return rt::make<OrbSwipe>(a.integer(0), rt::Ref<OrbBasePoint>(a.value(1).as<OrbBasePoint>()),
                                  rt::Ref<OrbBasePoint>(a.value(2).as<OrbBasePoint>()), a.integer(3));
    });
    r.field("ID", &OrbSwipe::ID);
    r.field("startPosition", &OrbSwipe::startPosition);
    r.field("endPosition", &OrbSwipe::endPosition);
    r.property("distance", &OrbSwipe::get_distance);
    r.property("angle", &OrbSwipe::get_angle);
    r.property("degrees", &OrbSwipe::get_degrees);
    r.property("radians", &OrbSwipe::get_radians);
    r.property("duration", &OrbSwipe::get_duration);
    r.field("_startTimeInTicks", &OrbSwipe::_startTimeInTicks);
    r.field("_endTimeInTicks", &OrbSwipe::_endTimeInTicks);
    r.method("toString", &OrbSwipe::toString);
}
