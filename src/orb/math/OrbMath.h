#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

#include "platform/geom/Rectangle.h"
#include "runtime/Numbers.h"
#include "runtime/Reflect.h"

class OrbBasePoint;
class OrbRect;
class OrbSprite;
class OrbTouch;

// Numeric helpers: rounding, clamping, wrapping, interpolation, range mapping, comparisons,
// point-in-rectangle tests, distances between sprites and to points, a fast sine and cosine,
// small integer helpers. Integers are 32-bit and wrap; a float becomes an integer by the
// runtime's truncating conversion.
class OrbMath : public rt::Object {
    RT_CLASS(OrbMath);

public:
    static constexpr double MIN_VALUE_FLOAT = 5e-324;
    static constexpr double MAX_VALUE_FLOAT = 1.79e+308;
    static constexpr int32_t MIN_VALUE_INT = -2147483647;
    static constexpr int32_t MAX_VALUE_INT = 2147483647;
    static constexpr double SQUARE_ROOT_OF_TWO = 1.41421356237;
    static constexpr double EPSILON = 0.0000001;

    // Rounded to `precision` places, halves upward, all in floats (1.005 at 2 places is 1).
    static double roundDecimal(double value, int32_t precision) {
        double mult = 1;
        // Past 308 places the multiplier is infinite and stays so: the loop ends there.
        for (int32_t i = 0; i < precision && mult != HUGE_VAL; ++i) mult *= 10;
        return std::floor(mult * value + 0.5) / mult;
    }
    // Clamped; an absent limit does not clamp. With min > max every value gives max.
    static double bound(double value, std::optional<double> min = {}, std::optional<double> max = {}) {
        const double lower = min && *min > value ? *min : value;
        return max && lower > *max ? *max : lower;
    }
    static double lerp(double a, double b, double ratio) { return (b - a) * ratio + a; }
    static bool inBounds(double value, std::optional<double> lower = {}, std::optional<double> upper = {}) {
        return (!lower || value >= *lower) && (!upper || value <= *upper);
    }
    static bool isOdd(double n) { return (rt::toInt32(n) & 1) != 0; }
    static bool isEven(double n) { return (rt::toInt32(n) & 1) == 0; }
    static int32_t numericComparison(double a, double b) { return b > a ? -1 : (a > b ? 1 : 0); }
    // All four edges belong to the box.
    static bool pointInCoordinates(double pointX, double pointY, double rectX, double rectY, double rectWidth,
                                   double rectHeight) {
        return pointX >= rectX && rectX + rectWidth >= pointX && pointY >= rectY && rectY + rectHeight >= pointY;
    }
    static bool pointInOrbRect(double pointX, double pointY, const rt::Ref<OrbRect>& rect);
    // Whether the mouse's world (else screen) position lies in the rectangle; true for none.
    static bool mouseInOrbRect(bool useWorldCoords, const rt::Ref<OrbRect>& rect);
    static bool pointInRectangle(double pointX, double pointY, const platform::Rectangle& rect) {
        return pointX >= rect.x && rect.right() >= pointX && pointY >= rect.y && rect.bottom() >= pointY;
    }
    // value + amount (wrapping), limited to max, then raised to min.
    static int32_t maxAdd(int32_t value, int32_t amount, int32_t max, int32_t min = 0) {
        const int32_t sum = rt::wrapAdd(value, amount);
        return sum > max ? max : (sum > min ? sum : min);
    }
    // value brought into min..max (inclusive); a range of size 0 raises "Mod by 0 Error.".
    static int32_t wrap(int32_t value, int32_t min, int32_t max);
    static double remapToRange(double value, double start1, double stop1, double start2, double stop2) {
        return ((stop2 - start2) / (stop1 - start1)) * (value - start1) + start2;
    }
    static double dotProduct(double ax, double ay, double bx, double by) { return ax * bx + ay * by; }
    static double vectorLength(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }
    // Distances run between the sprites' origin points (OrbSprite's x, y plus origin) and are
    // truncated; the within-tests compare squares, so a negative distance acts as its absolute
    // value. The point variants give a weak target back to its pool after reading it.
    static int32_t distanceBetween(const rt::Ref<OrbSprite>& spriteA, const rt::Ref<OrbSprite>& spriteB);
    static bool isDistanceWithin(const rt::Ref<OrbSprite>& spriteA, const rt::Ref<OrbSprite>& spriteB,
                                 double distance, bool includeEqual = false);
    static int32_t distanceToPoint(const rt::Ref<OrbSprite>& sprite, const rt::Ref<OrbBasePoint>& target);
    static bool isDistanceToPointWithin(const rt::Ref<OrbSprite>& sprite, const rt::Ref<OrbBasePoint>& target,
                                        double distance, bool includeEqual = false);
    // From the sprite's origin point (world) to the pointer's screen position.
    static int32_t distanceToMouse(const rt::Ref<OrbSprite>& sprite);
    static bool isDistanceToMouseWithin(const rt::Ref<OrbSprite>& sprite, double distance, bool includeEqual = false);
    static int32_t distanceToTouch(const rt::Ref<OrbSprite>& sprite, const rt::Ref<OrbTouch>& touch);
    static bool isDistanceToTouchWithin(const rt::Ref<OrbSprite>& sprite, const rt::Ref<OrbTouch>& touch,
                                        double distance, bool includeEqual = false);
    // Number of characters after the first "." of the number's "%.15g" text.
    static int32_t getDecimals(double n);
    static bool equal(double a, double b, double diff = EPSILON) { return std::fabs(a - b) <= diff; }
    static int32_t signOf(double f) { return f < 0 ? -1 : 1; }
    static bool sameSign(double f1, double f2) { return signOf(f1) == signOf(f2); }
    // Polynomial sine, absolute error below 0.0011.
    static double fastSin(double n) {
        n *= 0.3183098862;
        if (n > 1) n -= rt::toInt32(std::ceil(n)) & ~1;
        else if (n < -1) n += rt::toInt32(std::ceil(-n)) & ~1;
        return n > 0 ? n * (3.1 + n * (0.5 + n * (-7.2 + n * 3.6))) : n * (3.1 - n * (0.5 + n * (7.2 + n * 3.6)));
    }
    static double fastCos(double n) { return fastSin(n + 1.570796327); }
    static double sinh(double f) { return (std::exp(f) - std::exp(-f)) * 0.5; }
    static int32_t maxInt(int32_t a, int32_t b) { return a > b ? a : b; }
    static int32_t minInt(int32_t a, int32_t b) { return a < b ? a : b; }
    static int32_t absInt(int32_t n) { return n > 0 ? n : rt::wrapSub(0, n); }
};
