// The street stage's traffic: a light that turns red and green on a fixed beat rhythm, a car
// that passes left to right or stops at the red light, and a mirrored car that passes right to
// left while the light is green.

#include "orb/OrbG.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/math/OrbPoint.h"
#include "orb/math/OrbRandom.h"
#include "orb/tweens/OrbEase.h"
#include "orb/tweens/OrbTween.h"
#include "orb/tweens/misc/AngleTween.h"
#include "orb/tweens/motion/QuadPath.h"
#include "runtime/Function.h"
#include "runtime/Record.h"
#include "states/stages/HarborStreets.h"

namespace {

struct Point {
    double x, y;
};

// A car picture's drawing offset and trip durations (passing, and on the stop path).
struct CarVariant {
    double offsetX, offsetY;
    double passMin, passMax;
    double stopMin, stopMax;
};

constexpr CarVariant kVariants[] = {
    {0, 0, 1, 1.7, 1, 1.7},
    {20, -15, 0.6, 1.2, 0.9, 1.5},
    {30, 50, 1.5, 2.5, 1.5, 2.5},
    {10, 60, 1.5, 2.5, 1.5, 2.5},
};

constexpr Point kPassPath[] = {{1263.4, 850.7}, {2093.4, 761.7}, {2795.4, 998.7}};
constexpr Point kBackPath[] = {{2795.4, 1018.7}, {2093.4, 781.7}, {1263.4, 870.7}};
constexpr Point kStopPath[] = {{1173.4, 860.7}, {1383.4, 835.7}, {1563.4, 826.7}};
constexpr Point kLeavePath[] = {{1563.4, 826.7}, {2093.4, 761.7}, {2795.4, 998.7}};

rt::Ref<rt::Array> pathOf(const Point (&points)[3]) {
    auto out = rt::make<rt::Array>();
    for (const Point& p : points) out->push(rt::Value(OrbPoint::get(p.x, p.y)));
    return out;
}

rt::Value options(const char* ease, double startDelay, const rt::Value& onComplete = {}) {
    auto record = rt::make<rt::Record>();
    if (ease) record->set("ease", OrbEase::byName(rt::Name(ease)));
    if (startDelay > 0) record->set("startDelay", startDelay);
    if (!onComplete.isNull()) record->set("onComplete", onComplete);
    return rt::Value(record);
}

// Turns the car from one angle to another while it follows the path; only the path tween
// reports the end of the trip.
void trip(const rt::Ref<OrbSprite>& car, const Point (&path)[3], double fromAngle, double toAngle, double duration,
          const char* ease, double startDelay, std::function<void()> done) {
    OrbTween::angle(car, fromAngle, toAngle, duration, options(ease, startDelay));
    const rt::Value onComplete(rt::makeFunction("tripDone", 1, [done = std::move(done)](std::span<const rt::Value>) {
        done();
        return rt::Value();
    }));
    OrbTween::quadPath(car, pathOf(path), duration, true, options(ease, startDelay, onComplete));
}

// Draws the variant, shows its picture and offset, and returns the trip's duration.
double dressCar(OrbSprite& car, bool stopPath) {
    const int32_t variant = OrbG::random->int_(1, 4);
    car.animation->play("car" + std::to_string(variant));
    const CarVariant& v = kVariants[variant - 1];
    const double duration = stopPath ? OrbG::random->float_(v.stopMin, v.stopMax) : OrbG::random->float_(v.passMin, v.passMax);
    car.offset->set(v.offsetX, v.offsetY);
    return duration;
}

}  // namespace

void HarborStreets::traffic() {
    const int32_t due = lastChange + changeInterval;
    const bool changing = curBeat == due;
    if (OrbG::random->float_(0, 100) < 10 && !changing && carInterruptable) {
        if (lightsStop) driveCarLights(harborCars);
        else driveCar(harborCars);
    }
    if (OrbG::random->float_(0, 100) < 10 && !changing && car2Interruptable && !lightsStop) driveCarBack(harborCars2);
    if (changing) changeLights(curBeat);
}

void HarborStreets::driveCar(const rt::Ref<BGSprite>& sprite) {
    carInterruptable = false;
    OrbTween::cancelTweensOf(rt::Value(sprite));
    const double duration = dressCar(*sprite, false);
    const rt::Ref<HarborStreets> self(this);
    trip(sprite, kPassPath, -8, 18, duration, nullptr, 0, [self] { self->carInterruptable = true; });
}

void HarborStreets::driveCarBack(const rt::Ref<OrbSprite>& sprite) {
    car2Interruptable = false;
    OrbTween::cancelTweensOf(rt::Value(sprite));
    const double duration = dressCar(*sprite, false);
    const rt::Ref<HarborStreets> self(this);
    trip(sprite, kBackPath, 18, -8, duration, nullptr, 0, [self] { self->car2Interruptable = true; });
}

void HarborStreets::driveCarLights(const rt::Ref<BGSprite>& sprite) {
    carInterruptable = false;
    OrbTween::cancelTweensOf(rt::Value(sprite));
    const double duration = dressCar(*sprite, true);
    const rt::Ref<HarborStreets> self(this);
    trip(sprite, kStopPath, -7, -5, duration, "cubeOut", 0, [self] {
        self->carWaiting = true;
        if (!self->lightsStop) self->finishCarLights(self->harborCars);
    });
}

void HarborStreets::finishCarLights(const rt::Ref<BGSprite>& sprite) {
    carWaiting = false;
    const double duration = OrbG::random->float_(1.8, 3);
    const double startDelay = OrbG::random->float_(0.2, 1.2);
    const rt::Ref<HarborStreets> self(this);
    trip(sprite, kLeavePath, -5, 18, duration, "sineIn", startDelay, [self] { self->carInterruptable = true; });
}

void HarborStreets::changeLights(int32_t beat) {
    lastChange = beat;
    lightsStop = !lightsStop;
    if (lightsStop) {
        if (harborTraffic) harborTraffic->animation->play("greentored");
        changeInterval = 20;
    } else {
        if (harborTraffic) harborTraffic->animation->play("redtogreen");
        changeInterval = 30;
        if (carWaiting) finishCarLights(harborCars);
    }
}
