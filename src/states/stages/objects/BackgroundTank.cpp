/*
 * Moves the tank along an ellipse by advancing an angle each frame and working out position and
 * tilt from it.
 */
#include "states/stages/objects/BackgroundTank.h"

#include <cmath>
#include <numbers>

#include "backend/ClientPrefs.h"
#include "orb/OrbG.h"
#include "orb/math/OrbRandom.h"

namespace {

constexpr double kRadiusX = 1500;
constexpr double kRadiusY = 1100;

}  // namespace

BackgroundTank::BackgroundTank()
    : BGSprite(std::string("tankRolling"), 0, 0, 0.5, 0.5, std::vector<std::string>{"BG tank w lighting"}, true) {
    // Random speed and starting angle make the tank's run differ from one stage to the next.
    tankSpeed = OrbG::random->float_(5, 7);
    tankAngle = OrbG::random->int_(-90, 45);
    set_antialiasing(ClientPrefs::data->antialiasing);
}

void BackgroundTank::update(double elapsed) {
    BGSprite::update(elapsed);
    tankAngle += elapsed * tankSpeed;
    angle = tankAngle - 90 + 15;
    // The half turn puts angle 0 at the left end, (-1100, 1300) with the default centre. At 90 the
    // tank is at the top, (400, 200), tilted by 15 degrees.
    const double radians = (tankAngle + 180) * std::numbers::pi / 180;
    x = offsetX + kRadiusX * std::cos(radians);
    y = offsetY + kRadiusY * std::sin(radians);
}

RT_REFLECT(BackgroundTank, "states.stages.objects.BackgroundTank", BGSprite) {
    using C = BackgroundTank;
    r.construct([](rt::Args) { return rt::make<C>(); });
    r.field("offsetX", &C::offsetX);
    r.field("offsetY", &C::offsetY);
    r.field("tankSpeed", &C::tankSpeed);
    r.field("tankAngle", &C::tankAngle);
    r.method("update", &C::update);
}
