#include "orb/math/OrbMath.h"

#include <cstdio>
#include <cstring>

#include "orb/math/OrbRect.h"

bool OrbMath::pointInOrbRect(double pointX, double pointY, const rt::Ref<OrbRect>& rect) {
    if (!rect) rt::throwNullReference();
    return pointInCoordinates(pointX, pointY, rect->x, rect->y, rect->width, rect->height);
}

int32_t OrbMath::wrap(int32_t value, int32_t min, int32_t max) {
    const int32_t range = rt::wrapAdd(rt::wrapSub(max, min), 1);
    if (value < min) {
        const double k = static_cast<double>(rt::wrapSub(min, value)) / range + 1;
        value = rt::wrapAdd(value, rt::wrapMul(range, rt::toInt32(k)));
    }
    return rt::wrapAdd(min, rt::intMod(rt::wrapSub(value, min), range));
}

int32_t OrbMath::getDecimals(double n) {
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", n);
    const char* dot = std::strchr(text, '.');
    return dot ? static_cast<int32_t>(std::strlen(dot + 1)) : 0;
}

namespace {
std::optional<double> optionalNumber(const rt::Value& v) {
    return v.isNull() ? std::nullopt : std::optional(v.toFloat());
}
}  // namespace

// The constants are engine-side only: by name the class answers its functions.
RT_REFLECT(OrbMath, "orb.math.OrbMath", rt::Object) {
    r.staticMethod("roundDecimal", &OrbMath::roundDecimal);
    r.staticMethod("bound", [](double value, const rt::Value& min, const rt::Value& max) {
        return OrbMath::bound(value, optionalNumber(min), optionalNumber(max));
    });
    r.staticMethod("lerp", &OrbMath::lerp);
    r.staticMethod("inBounds", [](double value, const rt::Value& lower, const rt::Value& upper) {
        return OrbMath::inBounds(value, optionalNumber(lower), optionalNumber(upper));
    });
    r.staticMethod("isOdd", &OrbMath::isOdd);
    r.staticMethod("isEven", &OrbMath::isEven);
    r.staticMethod("numericComparison", &OrbMath::numericComparison);
    r.staticMethod("pointInCoordinates", &OrbMath::pointInCoordinates);
    r.staticMethod("pointInOrbRect", &OrbMath::pointInOrbRect);
    r.staticMethod("maxAdd", &OrbMath::maxAdd, {0});
    r.staticMethod("wrap", &OrbMath::wrap);
    r.staticMethod("remapToRange", &OrbMath::remapToRange);
    r.staticMethod("dotProduct", &OrbMath::dotProduct);
    r.staticMethod("vectorLength", &OrbMath::vectorLength);
    r.staticMethod("getDecimals", &OrbMath::getDecimals);
    r.staticMethod("equal", &OrbMath::equal, {OrbMath::EPSILON});
    r.staticMethod("signOf", &OrbMath::signOf);
    r.staticMethod("sameSign", &OrbMath::sameSign);
    r.staticMethod("fastSin", &OrbMath::fastSin);
    r.staticMethod("fastCos", &OrbMath::fastCos);
    r.staticMethod("sinh", &OrbMath::sinh);
    r.staticMethod("maxInt", &OrbMath::maxInt);
    r.staticMethod("minInt", &OrbMath::minInt);
    r.staticMethod("absInt", &OrbMath::absInt);
}
