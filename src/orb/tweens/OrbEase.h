#pragma once

#include <array>

#include "runtime/Reflect.h"

// The named easing functions: each maps a tween's linear progress t (normally 0 to 1) to the
// eased progress. Pure, unclamped, allocation-free. Tweens hold an ease as a function value;
// scripts reach every ease by its function name on this class (reading the name gives a new
// function value), and the constants below are writable by name, read by the eases on every call.
class OrbEase : public rt::Object {
    RT_CLASS(OrbEase);

public:
    using Fn = double (*)(double);
    struct Named {
        const char* name;
        Fn fn;
    };

    static double PI2;
    static double EL;
    static double B1;
    static double B2;
    static double B3;
    static double B4;
    static double B5;
    static double B6;
    static double ELASTIC_AMPLITUDE;
    static double ELASTIC_PERIOD;

    static double linear(double t);
    static double quadIn(double t);
    static double quadOut(double t);
    static double quadInOut(double t);
    static double cubeIn(double t);
    static double cubeOut(double t);
    static double cubeInOut(double t);
    static double quartIn(double t);
    static double quartOut(double t);
    static double quartInOut(double t);
    static double quintIn(double t);
    static double quintOut(double t);
    static double quintInOut(double t);
    static double smoothStepIn(double t);
    static double smoothStepOut(double t);
    static double smoothStepInOut(double t);
    static double smootherStepIn(double t);
    static double smootherStepOut(double t);
    static double smootherStepInOut(double t);
    static double sineIn(double t);
    static double sineOut(double t);
    static double sineInOut(double t);
    static double bounceIn(double t);
    static double bounceOut(double t);
    static double bounceInOut(double t);
    static double circIn(double t);
    static double circOut(double t);
    static double circInOut(double t);
    static double expoIn(double t);
    static double expoOut(double t);
    static double expoInOut(double t);
    static double backIn(double t);
    static double backOut(double t);
    static double backInOut(double t);
    static double elasticIn(double t);
    static double elasticOut(double t);
    static double elasticInOut(double t);

    // Every ease with its function name, in declaration order.
    static const std::array<Named, 37> ALL;

    // The ease of that function name as a function value (what a tween's `ease` holds), or null
    // when no ease has that name.
    static rt::Value byName(rt::Name name);
};
