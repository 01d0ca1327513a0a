/*
 * Shrinks a wide strip each frame while its bottom edge stays in place, and parks it out of view
 * when no height is left. bop restores size, position and alpha from the stored settings, and
 * update carries on from the height it finds.
 */
#include "states/stages/objects/HarborGlowGradient.h"

#include <cmath>

#include "backend/ClientPrefs.h"
#include "backend/Paths.h"
#include "runtime/Numbers.h"

namespace {

constexpr double kWidth = 2000;
// Where the hidden strip is parked, far above the view.
constexpr double kParkedY = -5000;

}  // namespace

HarborGlowGradient::HarborGlowGradient(double x, double y) : OrbSprite(x, y), originalY(y) {
    loadGraphic(rt::Value(Paths::image("harbor/gradient")));
    scrollFactor->set(0, 0.75);
    setGraphicSize(kWidth, originalHeight);
    updateHitbox();
    set_antialiasing(ClientPrefs::data->antialiasing);
}

void HarborGlowGradient::bop() {
    setGraphicSize(kWidth, originalHeight);
    updateHitbox();
    y = originalY;
    set_alpha(intendedAlpha);
}

void HarborGlowGradient::update(double elapsed) {
    // Rounds to the nearest whole pixel: 400 px after 0.016 s gives 384.
    const auto newHeight = rt::saturate<int32_t>(std::floor(height - 1000 * elapsed + 0.5));
    if (newHeight > 0) {
        set_alpha(intendedAlpha);
        setGraphicSize(kWidth, newHeight);
        updateHitbox();
        // Needs the height that updateHitbox has just set: at 384 of 400 the strip sits 16 px
        // lower, which keeps its bottom edge still.
        y = originalY + (originalHeight - height);
    } else {
        set_alpha(0);
        y = kParkedY;
    }
    OrbSprite::update(elapsed);
}

RT_REFLECT(HarborGlowGradient, "states.stages.objects.HarborGlowGradient", OrbSprite) {
    using C = HarborGlowGradient;
    r.construct([](rt::Args a) { return rt::make<C>(a.num(0), a.num(1)); });
    r.field("originalY", &C::originalY);
    r.field("originalHeight", &C::originalHeight);
    r.field("intendedAlpha", &C::intendedAlpha);
    r.method("bop", &C::bop);
    r.method("update", &C::update);
}
