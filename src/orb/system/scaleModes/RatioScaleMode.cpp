#include "orb/system/scaleModes/RatioScaleMode.h"

#include <cmath>

#include "orb/OrbG.h"
#include "runtime/Numbers.h"

// A game or window of no height gives no ratio (NaN): the size then saturates like any number
// from outside.
void RatioScaleMode::updateGameSize(int32_t width, int32_t height) {
    const double ratio = static_cast<double>(OrbG::width) / OrbG::height;
    const double windowRatio = static_cast<double>(width) / height;
    bool fitWidth = ratio > windowRatio;
    if (fillScreen) fitWidth = !fitWidth;
    if (fitWidth) {
        gameSize->x = width;
        gameSize->y = rt::saturate<int32_t>(std::floor(gameSize->x / ratio));
    } else {
        gameSize->y = height;
        gameSize->x = rt::saturate<int32_t>(std::floor(gameSize->y * ratio));
    }
}

RT_REFLECT(RatioScaleMode, "orb.system.scaleModes.RatioScaleMode", BaseScaleMode) {
    r.construct([](rt::Args a) { return rt::make<RatioScaleMode>(a.flag(0)); });
    r.field("fillScreen", &RatioScaleMode::fillScreen);
    r.method("updateGameSize", &RatioScaleMode::updateGameSize);
}
