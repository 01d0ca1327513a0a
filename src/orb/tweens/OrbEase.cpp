/*
 * Computes the easing curves and makes them reachable by name. Most families have an In form that
 * starts gently, an Out form that is its mirror image, and an InOut form that joins both at half
 * size, meeting at 0.5 when t is 0.5. The ALL table feeds the reflection block, and byName() looks
 * names up in that reflected class, so an ease missing from the table cannot be found by name. The
 * sine, bounce and elastic curves read writable static fields, so changing one alters their shape
 * from the next call on.
 */
#include "orb/tweens/OrbEase.h"

#include <cmath>

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kBackOvershoot = 1.70158;
// Has to stay the overshoot plus 1, so that backIn(1) = scale - overshoot = 1.
constexpr double kBackScale = 2.70158;
}  // namespace

// Half of pi, not twice pi: sineIn and sineOut sweep a quarter turn while t goes from 0 to 1.
double OrbEase::PI2 = kPi * 0.5;
double OrbEase::EL = kPi * 2 / 0.45;
// In elevenths, B1, B2 and B4 (4, 8 and 10) are the times where bounceOut passes from one arc to
// the next, and B3, B5 and B6 (6, 9 and 10.5) are the middles of the last three arcs. Moving one
// alone makes the curve jump.
double OrbEase::B1 = 0.36363636363636365;
double OrbEase::B2 = 0.7272727272727273;
double OrbEase::B3 = 0.5454545454545454;
double OrbEase::B4 = 0.9090909090909091;
double OrbEase::B5 = 0.8181818181818182;
double OrbEase::B6 = 0.9545454545454546;
double OrbEase::ELASTIC_AMPLITUDE = 1;
double OrbEase::ELASTIC_PERIOD = 0.4;

double OrbEase::linear(double t) { return t; }

double OrbEase::quadIn(double t) { return t * t; }
// Equals 1 - (1 - t)², the mirror of quadIn: at 0.25 it gives 0.4375.
double OrbEase::quadOut(double t) { return -t * (t - 2); }
double OrbEase::quadInOut(double t) {
    if (t <= 0.5) return t * t * 2;
    const double u = t - 1;
    return 1 - 2 * (u * u);
}

double OrbEase::cubeIn(double t) { return t * t * t; }
double OrbEase::cubeOut(double t) {
    const double u = t - 1;
    return u * u * u + 1;
}
// The factor 4 makes each half end at 0.5, as 0.5³ * 4 = 0.5, so the two branches meet without a
// step.
double OrbEase::cubeInOut(double t) {
    if (t <= 0.5) return t * t * t * 4;
    const double u = t - 1;
    return u * u * u * 4 + 1;
}

double OrbEase::quartIn(double t) { return t * t * t * t; }
double OrbEase::quartOut(double t) {
    const double u = t - 1;
    return 1 - u * u * u * u;
}
double OrbEase::quartInOut(double t) {
    if (t <= 0.5) return t * t * t * t * 8;
    // v runs from -1 to 0 over the second half. At t = 0.75 it is -0.5, which gives (1 - 0.0625) *
    // 0.5 + 0.5 = 0.96875.
    const double v = t * 2 - 2;
    return (1 - v * v * v * v) * 0.5 + 0.5;
}

double OrbEase::quintIn(double t) { return t * t * t * t * t; }
double OrbEase::quintOut(double t) {
    const double u = t - 1;
    return u * u * u * u * u + 1;
}
double OrbEase::quintInOut(double t) {
    const double u = t * 2;
    if (u < 1) return u * u * u * u * u * 0.5;
    const double v = u - 2;
    return (v * v * v * v * v + 2) * 0.5;
}

// Plays only the first half of the smoothStepInOut curve, stretched to the full range: d goes from
// 0 to 0.5 and the result is doubled.
double OrbEase::smoothStepIn(double t) {
    const double d = t * 0.5;
    return (3 - 2 * d) * (d * d) * 2;
}
// The second half of the same curve: d goes from 0.5 to 1, and doubling then subtracting 1 maps
// the values 0.5 to 1 onto 0 to 1.
double OrbEase::smoothStepOut(double t) {
    const double d = t * 0.5 + 0.5;
    return (3 - 2 * d) * (d * d) * 2 - 1;
}
double OrbEase::smoothStepInOut(double t) { return (3 - 2 * t) * (t * t); }

// Cut and stretched like smoothStepIn, but from the fifth-degree curve of smootherStepInOut.
double OrbEase::smootherStepIn(double t) {
    const double d = t * 0.5;
    return (d * (6 * d - 15) + 10) * (d * d * d) * 2;
}
double OrbEase::smootherStepOut(double t) {
    const double d = t * 0.5 + 0.5;
    return (d * (6 * d - 15) + 10) * (d * d * d) * 2 - 1;
}
double OrbEase::smootherStepInOut(double t) { return (t * (6 * t - 15) + 10) * (t * t * t); }

double OrbEase::sineIn(double t) { return 1 - std::cos(t * PI2); }
double OrbEase::sineOut(double t) { return std::sin(t * PI2); }
double OrbEase::sineInOut(double t) { return 0.5 - std::cos(t * kPi) * 0.5; }

double OrbEase::bounceIn(double t) { return 1 - bounceOut(1 - t); }
// Four arcs of the same parabola. 7.5625 is 2.75², so the first arc reaches 1 exactly at B1 = 1 /
// 2.75; the later ones dip to 0.75, 0.9375 and 0.984375 and touch 1 again at their ends.
double OrbEase::bounceOut(double t) {
    if (t < B1) return t * 7.5625 * t;
    if (t < B2) {
        const double u = t - B3;
        return u * 7.5625 * u + 0.75;
    }
    if (t < B4) {
        const double u = t - B5;
        return u * 7.5625 * u + 0.9375;
    }
    const double u = t - B6;
    return u * 7.5625 * u + 0.984375;
}
// The first half is bounceIn at double speed and half height, the second bounceOut likewise,
// lifted by 0.5.
double OrbEase::bounceInOut(double t) {
    if (t < 0.5) return (1 - bounceOut(1 - 2 * t)) * 0.5;
    return (bounceOut(t * 2 - 1) + 1) * 0.5;
}

double OrbEase::circIn(double t) { return -(std::sqrt(1 - t * t) - 1); }
double OrbEase::circOut(double t) {
    const double u = t - 1;
    return std::sqrt(1 - u * u);
}
double OrbEase::circInOut(double t) {
    if (t <= 0.5) return (std::sqrt(1 - t * t * 4) - 1) * -0.5;
    const double v = t * 2 - 2;
    return (std::sqrt(1 - v * v) + 1) * 0.5;
}

// Does not start at exactly 0: expoIn(0) is 2^-10, about 0.001, and expoOut(1) misses 1 by the
// same amount. OrbTween::update() sets the end value itself, so a finished tween still lands on 1.
double OrbEase::expoIn(double t) { return std::pow(2, (t - 1) * 10); }
double OrbEase::expoOut(double t) { return 1 - std::pow(2, t * -10); }
double OrbEase::expoInOut(double t) {
    const double u = t * 2 - 1;
    if (t < 0.5) return std::pow(2, u * 10) * 0.5;
    return (2 - std::pow(2, u * -10)) * 0.5;
}

// Goes below 0 before rising: at 0.5 it is (1.35079 - 1.70158) * 0.25, about -0.088. backOut
// passes 1 by as much at the same t.
double OrbEase::backIn(double t) { return (t * kBackScale - kBackOvershoot) * (t * t); }
double OrbEase::backOut(double t) {
    const double u = t - 1;
    return 1 - (u * -kBackScale - kBackOvershoot) * (u * u);
}
double OrbEase::backInOut(double t) {
    const double u = t * 2;
    if (u < 1) return (u * kBackScale - kBackOvershoot) * (u * u) * 0.5;
    const double v = u - 1 - 1;
    return (1 - (v * -kBackScale - kBackOvershoot) * (v * v)) * 0.5 + 0.5;
}

namespace {
// The phase shift of the elastic eases for the current amplitude and period.
double elasticShift() { return OrbEase::ELASTIC_PERIOD / (kPi * 2) * std::asin(1 / OrbEase::ELASTIC_AMPLITUDE); }
}  // namespace

// With amplitude 1 and period 0.4 the shift is 0.1, a quarter period, so the sine is -1 at t = 1
// and the result is 1. An amplitude between 0 and 1 makes the arcsine in the shift NaN.
double OrbEase::elasticIn(double t) {
    const double u = t - 1;
    return -(std::pow(2, u * 10) * ELASTIC_AMPLITUDE * std::sin((u - elasticShift()) * (kPi * 2) / ELASTIC_PERIOD));
}
double OrbEase::elasticOut(double t) {
    return std::pow(2, t * -10) * ELASTIC_AMPLITUDE * std::sin((t - elasticShift()) * (kPi * 2) / ELASTIC_PERIOD) + 1;
}
// Uses the period but not the amplitude: the quarter period is the shift that belongs to amplitude
// 1. Both branches tend to 0.5 at the middle.
double OrbEase::elasticInOut(double t) {
    const double u = t - 0.5;
    const double w = std::sin(kPi * 2 * (u - ELASTIC_PERIOD * 0.25) / ELASTIC_PERIOD);
    if (t < 0.5) return w * std::pow(2, u * 10) * -0.5;
    return w * std::pow(2, u * -10) * 0.5 + 1;
}

// The size is fixed here and in the header, so a new ease needs both changed. With fewer entries
// than the size, the rest would have null names and functions, which the reflection loop would
// register.
const std::array<OrbEase::Named, 37> OrbEase::ALL = {{
    {"linear", &linear},
    {"quadIn", &quadIn},
    {"quadOut", &quadOut},
    {"quadInOut", &quadInOut},
    {"cubeIn", &cubeIn},
    {"cubeOut", &cubeOut},
    {"cubeInOut", &cubeInOut},
    {"quartIn", &quartIn},
    {"quartOut", &quartOut},
    {"quartInOut", &quartInOut},
    {"quintIn", &quintIn},
    {"quintOut", &quintOut},
    {"quintInOut", &quintInOut},
    {"smoothStepIn", &smoothStepIn},
    {"smoothStepOut", &smoothStepOut},
    {"smoothStepInOut", &smoothStepInOut},
    {"smootherStepIn", &smootherStepIn},
    {"smootherStepOut", &smootherStepOut},
    {"smootherStepInOut", &smootherStepInOut},
    {"sineIn", &sineIn},
    {"sineOut", &sineOut},
    {"sineInOut", &sineInOut},
    {"bounceIn", &bounceIn},
    {"bounceOut", &bounceOut},
    {"bounceInOut", &bounceInOut},
    {"circIn", &circIn},
    {"circOut", &circOut},
    {"circInOut", &circInOut},
    {"expoIn", &expoIn},
    {"expoOut", &expoOut},
    {"expoInOut", &expoInOut},
    {"backIn", &backIn},
    {"backOut", &backOut},
    {"backInOut", &backInOut},
    {"elasticIn", &elasticIn},
    {"elasticOut", &elasticOut},
    {"elasticInOut", &elasticInOut},
}};

rt::Value OrbEase::byName(rt::Name name) {
    // The class also has static fields, so the kind is checked: asking for PI2 finds a member but
    // returns null.
    const rt::Member* m = staticClass()->findStatic(name);
    return m && m->kind == rt::Member::Kind::Method ? rt::getField(rt::Value(staticClass()), name) : rt::Value();
}

// The eases are static methods: read by name, each gives a new function value of one number.
RT_REFLECT(OrbEase, "orb.tweens.OrbEase", rt::Object) {
    r.staticField("PI2", &OrbEase::PI2);
    r.staticField("EL", &OrbEase::EL);
    r.staticField("B1", &OrbEase::B1);
    r.staticField("B2", &OrbEase::B2);
    r.staticField("B3", &OrbEase::B3);
    r.staticField("B4", &OrbEase::B4);
    r.staticField("B5", &OrbEase::B5);
    r.staticField("B6", &OrbEase::B6);
    r.staticField("ELASTIC_AMPLITUDE", &OrbEase::ELASTIC_AMPLITUDE);
    r.staticField("ELASTIC_PERIOD", &OrbEase::ELASTIC_PERIOD);
    // Registers the eases from the table, so the names scripts use and those in ALL cannot drift
    // apart.
    for (const OrbEase::Named& e : OrbEase::ALL) r.staticMethod(e.name, e.fn);
}
