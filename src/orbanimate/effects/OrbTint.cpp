/*
 * Turns a tint and a multiplier into a transform that keeps part of each colour channel and adds
 * the tint's share as an offset.
 */
#include "orbanimate/effects/OrbTint.h"

#include <cmath>

OrbTint::OrbTint(uint32_t tint, double multiplier) {
    set_multiplier(multiplier);
    set_tint(tint);
    start();
}

uint32_t OrbTint::set_tint(uint32_t value) {
    if (value != tint) renderDirty = true;
    return tint = value;
}

double OrbTint::set_multiplier(double value) {
    if (!(value == multiplier)) renderDirty = true;
    return multiplier = value;
}

void OrbTint::process() {
    const double keep = 1 - multiplier;
    // Adding 0.5 before the floor rounds to the nearest whole offset: tint 0xFF8000 at multiplier
    // 0.5 gives red floor(128.0) = 128, green floor(64.5) = 64 and blue 0.
    const auto channel = [this](int shift) { return std::floor(((tint >> shift) & 0xFF) * multiplier + 0.5); };
    platform::ColorTransform& t = transform();
    t.redMultiplier = keep;
    t.redOffset = channel(16);
    t.greenMultiplier = keep;
    t.greenOffset = channel(8);
    t.blueMultiplier = keep;
    t.blueOffset = channel(0);
}

RT_REFLECT(OrbTint, "orbanimate.effects.OrbTint", OrbColorEffect) {
    r.construct([](rt::Args a) { return rt::make<OrbTint>(static_cast<uint32_t>(a.integer(0)), a.num(1)); });
    r.property("tint", &OrbTint::tint, nullptr, &OrbTint::set_tint);
    r.property("multiplier", &OrbTint::multiplier, nullptr, &OrbTint::set_multiplier);
}
