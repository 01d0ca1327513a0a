/*
 * Turns one brightness value into a multiplier and an offset shared by red, green and blue.
 */
#include "orbanimate/effects/OrbBrightness.h"

#include <cmath>

OrbBrightness::OrbBrightness(double brightness) {
    set_brightness(brightness);
    start();
}

double OrbBrightness::set_brightness(double value) {
    if (!(value == brightness)) renderDirty = true;
    return brightness = value;
}

void OrbBrightness::process() {
    // At 0.5 the multiplier is 0.5 and the offset 127.5, so black becomes mid grey and white stays
    // 255; at -0.5 the offset is 0.
    const double keep = 1 - std::abs(brightness);
    const double offset = brightness >= 0 ? 255 * brightness : 0;
    platform::ColorTransform& t = transform();
    t.redMultiplier = t.greenMultiplier = t.blueMultiplier = keep;
    t.redOffset = t.greenOffset = t.blueOffset = offset;
}

RT_REFLECT(OrbBrightness, "orbanimate.effects.OrbBrightness", OrbColorEffect) {
    r.construct([](rt::Args a) { return rt::make<OrbBrightness>(a.num(0)); });
    r.property("brightness", &OrbBrightness::brightness, nullptr, &OrbBrightness::set_brightness);
}
