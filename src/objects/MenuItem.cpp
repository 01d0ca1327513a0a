#include "objects/MenuItem.h"

#include <cmath>

#include "backend/ClientPrefs.h"
#include "backend/Paths.h"

namespace {
constexpr uint32_t kWhite = 0xFFFFFFFF;
}  // namespace

MenuItem::MenuItem(double x, double y, const std::string& weekName) : OrbSprite(x, y) {
    if (const rt::Ref<OrbGraphic> graphic = Paths::image("storymenu/" + weekName)) loadGraphic(rt::Value(graphic));
    set_antialiasing(rt::deref(ClientPrefs::data).antialiasing);
}

bool MenuItem::set_isFlashing(bool value) {
    isFlashing = value;
    _flashingElapsed = 0;
    set_color(isFlashing ? _flashColor : kWhite);
    return isFlashing;
}

void MenuItem::update(double elapsed) {
    OrbSprite::update(elapsed);
    if (!isFlashing) return;
    _flashingElapsed += elapsed;
    // Two halves per flash: the tint on even half-periods, none on odd ones.
    // Counted as a float: a script's elapsed time may be beyond any integer (or not a number).
    const double halfPeriods = std::floor(_flashingElapsed * flashes_ps * 2);
    set_color(std::fmod(halfPeriods, 2.0) == 0 ? _flashColor : kWhite);
}

RT_REFLECT(MenuItem, "objects.MenuItem", OrbSprite) {
    r.construct([](rt::Args a) { return rt::make<MenuItem>(a.num(0), a.num(1), a.str(2)); });
    r.field("targetY", &MenuItem::targetY);
    r.property("isFlashing", &MenuItem::isFlashing, nullptr, &MenuItem::set_isFlashing);
    r.method("set_isFlashing", &MenuItem::set_isFlashing, {true});
    r.field("_flashingElapsed", &MenuItem::_flashingElapsed);
    r.field("_flashColor", &MenuItem::_flashColor);
    r.field("flashes_ps", &MenuItem::flashes_ps);
}
