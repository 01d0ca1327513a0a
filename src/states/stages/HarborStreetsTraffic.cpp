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
#include "runtime/Numbers.h"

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

// The kinds of trip: passing, passing back, stopping at the light and leaving it.
enum TripKind { kPass, kBack, kStop, kLeave };

rt::Ref<rt::Array> pointsOf(const Point (&points)[3]) {
    auto out = rt::make<rt::Array>();
    for (const Point& p : points) out->push(rt::Value(OrbPoint::get(p.x, p.y)));
    return out;
}

// The path of the kind; the tween reads its points and keeps none of them.
const rt::Ref<rt::Array>& pathOf(int32_t kind) {
    static const rt::Ref<rt::Array> paths[] = {pointsOf(kPassPath), pointsOf(kBackPath), pointsOf(kStopPath),
                                               pointsOf(kLeavePath)};
    return paths[kind];
}

rt::Value easeOf(int32_t kind) {
    static const rt::Value cubeOut = OrbEase::byName(rt::Name("cubeOut"));
    static const rt::Value sineIn = OrbEase::byName(rt::Name("sineIn"));
    return kind == kStop ? cubeOut : kind == kLeave ? sineIn : rt::Value();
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
    const int32_t due = rt::wrapAdd(lastChange, changeInterval);
    const bool changing = curBeat == due;
    if (OrbG::random->float_(0, 100) < 10 && !changing && carInterruptable) {
        if (lightsStop) driveCarLights(harborCars);
        else driveCar(harborCars);
    }
    if (OrbG::random->float_(0, 100) < 10 && !changing && car2Interruptable && !lightsStop) driveCarBack(harborCars2);
    if (changing) changeLights(curBeat);
}

void HarborStreets::makeTripOptions() {
    static const rt::Name kEase("ease"), kStartDelay("startDelay"), kOnComplete("onComplete");
    for (int32_t kind = kPass; kind <= kLeave; ++kind)
        for (int32_t which = 0; which < 2; ++which) {
            auto record = rt::make<rt::Record>();
            if (const rt::Value ease = easeOf(kind); !ease.isNull()) record->set(kEase, ease);
            record->set(kStartDelay, 0.0);
            if (which == 1) record->set(kOnComplete, tripDone(kind));
            tripOptions_[kind][which] = rt::Value(record);
        }
}

// Turns the car from one angle to another while it follows the path; only the path tween
// reports the end of the trip. Each trip writes its own delay (0 for none) into the kept options.
void HarborStreets::trip(const rt::Ref<OrbSprite>& car, int32_t kind, double fromAngle, double toAngle,
                         double duration, double startDelay) {
    static const rt::Name kStartDelay("startDelay");
    if (tripOptions_[kind][0].isNull()) makeTripOptions();
    const rt::Value(&options)[2] = tripOptions_[kind];
    for (const rt::Value& record : options) rt::setField(record, kStartDelay, rt::Value(startDelay));
    OrbTween::angle(car, fromAngle, toAngle, duration, options[0]);
    OrbTween::quadPath(car, pathOf(kind), duration, true, options[1]);
}

rt::Value HarborStreets::tripDone(int32_t kind) {
    if (!tripLink_) {
        tripLink_ = rt::make<TripLink>();
        tripLink_->stage = this;
    }
    return rt::Value(rt::makeFunction("tripDone", 1, [link = tripLink_, kind](std::span<const rt::Value>) {
        // Nothing reaches a freed stage but this function, which then has nothing to end.
        const rt::Ref<HarborStreets> self(link->stage);
        if (!self) return rt::Value();
        if (kind == kBack) {
            self->car2Interruptable = true;
        } else if (kind == kStop) {
            self->carWaiting = true;
            if (!self->lightsStop) self->finishCarLights(self->harborCars);
        } else {
            self->carInterruptable = true;
        }
        return rt::Value();
    }));
}

void HarborStreets::driveCar(const rt::Ref<BGSprite>& sprite) {
    carInterruptable = false;
    OrbTween::cancelTweensOf(rt::Value(sprite));
    trip(sprite, kPass, -8, 18, dressCar(*sprite, false));
}

void HarborStreets::driveCarBack(const rt::Ref<OrbSprite>& sprite) {
    car2Interruptable = false;
    OrbTween::cancelTweensOf(rt::Value(sprite));
    trip(sprite, kBack, 18, -8, dressCar(*sprite, false));
}

void HarborStreets::driveCarLights(const rt::Ref<BGSprite>& sprite) {
    carInterruptable = false;
    OrbTween::cancelTweensOf(rt::Value(sprite));
    trip(sprite, kStop, -7, -5, dressCar(*sprite, true));
}

void HarborStreets::finishCarLights(const rt::Ref<BGSprite>& sprite) {
    carWaiting = false;
    const double duration = OrbG::random->float_(1.8, 3);
    const double startDelay = OrbG::random->float_(0.2, 1.2);
    trip(sprite, kLeave, -5, 18, duration, startDelay);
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
