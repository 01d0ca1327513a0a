/*
 * Suppresses dancing while a cheer timer runs and forces the idle back when it ends. The "hey"
 * animation is only registered here, so whoever sets heyTimer also has to play it.
 */
#include "states/stages/objects/MallCrowd.h"

#include "backend/ClientPrefs.h"
#include "orb/animation/OrbAnimationController.h"

MallCrowd::MallCrowd(double x, double y, const std::string& sprite, const std::string& idle, const std::string& hey)
    : BGSprite(sprite, x, y, 0.9, 0.9, std::vector<std::string>{idle}) {
    animation->addByPrefix("hey", hey, 24, false);
    set_antialiasing(ClientPrefs::data->antialiasing);
}

void MallCrowd::update(double elapsed) {
    BGSprite::update(elapsed);
    if (heyTimer <= 0) return;
    heyTimer -= elapsed;
    if (heyTimer <= 0) {
        // The timer is already at or below zero, so this call passes the check in dance; the reset
        // afterwards drops any overshoot.
        dance(true);
        heyTimer = 0;
    }
}

void MallCrowd::dance(bool force) {
    // Even a forced dance is ignored during a cheer.
    if (heyTimer <= 0) BGSprite::dance(force);
}

RT_REFLECT(MallCrowd, "states.stages.objects.MallCrowd", BGSprite) {
    using C = MallCrowd;
    r.construct([](rt::Args a) {
        return rt::make<C>(a.num(0), a.num(1), a.has(2) ? a.str(2) : "christmas/bottomBop",
                           a.has(3) ? a.str(3) : "Bottom Level Boppers Idle",
                           a.has(4) ? a.str(4) : "Bottom Level Boppers HEY");
    });
    r.field("heyTimer", &C::heyTimer);
    r.method("update", &C::update);
    r.method("dance", &C::dance, {false});
}
