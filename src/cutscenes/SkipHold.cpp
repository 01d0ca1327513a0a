/*
 * Holds no state between calls: the caller keeps the held time, passes it through advance and
 * gives the result to show.
 */
#include "cutscenes/SkipHold.h"

#include <algorithm>

#include "backend/Controls.h"
#include "orb/OrbG.h"
#include "orb/math/OrbMath.h"

rt::Ref<OrbPieDial> SkipHold::makeDial() {
    auto dial = rt::make<OrbPieDial>(0, 0, 40, 0xFFFFFFFF, 40, OrbPieDialShape::CIRCLE, true, 24);
    dial->replaceColor(0xFF000000, 0x00000000);
    dial->set_x(OrbG::width - (dial->get_width() + 80));
    dial->set_y(OrbG::height - (dial->get_height() + 72));
    dial->set_amount(0);
    return dial;
}

double SkipHold::advance(double holdingTime, double elapsed, double timeToSkip) {
    if (Controls::instance && Controls::instance->pressed("accept"))
        return std::max(0.0, std::min(timeToSkip, holdingTime + elapsed));
    if (holdingTime <= 0) return holdingTime;
    const double rate = std::clamp(elapsed * 3, 0.0, 1.0);
    // Aiming below zero lets the drain reach 0 instead of creeping toward it: 1 s held and a 0.1 s
    // frame give 1 + 0.3 × −1.1 = 0.67.
    return std::max(0.0, holdingTime + rate * (-0.1 - holdingTime));
}

void SkipHold::show(OrbPieDial& dial, double holdingTime, double timeToSkip) {
    dial.set_amount(std::clamp(holdingTime / timeToSkip * 1.025, 0.0, 1.0));
    // Opacity reaches 1 only with a full ring; an amount of 0.5125 gives 0.5.
    dial.set_alpha(OrbMath::remapToRange(dial.amount, 0.025, 1, 0, 1));
}
