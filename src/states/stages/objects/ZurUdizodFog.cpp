#include "states/stages/objects/ZurUdizodFog.h"

#include "backend/ClientPrefs.h"
#include "objects/BGSprite.h"
#include "orb/OrbG.h"
#include "orb/math/OrbRandom.h"

namespace {

// One smoke sprite at x; its y, size and speed are drawn in that order. `speed` gives the range
// of the horizontal velocity.
rt::Ref<BGSprite> smoke(double x, double minSpeed, double maxSpeed, bool flip) {
    const double y = 660 + OrbG::random->float_(-20, 20);
    auto sprite = rt::make<BGSprite>(std::string("smoke"), x, y);
    sprite->setGraphicSize(static_cast<int32_t>(sprite->width * OrbG::random->float_(1.1, 1.22)));
    sprite->updateHitbox();
    sprite->velocity->set_x(OrbG::random->float_(minSpeed, maxSpeed));
    sprite->set_active(true);
    if (flip) sprite->set_flipX(true);
    sprite->set_antialiasing(ClientPrefs::data->antialiasing);
    return sprite;
}

}  // namespace

ZurUdizodFog::ZurUdizodFog() : OrbTypedSpriteGroup(0, 0) {
    set_alpha(0);
    // Only members present now take the blend mode, so the smoke added below draws normally.
    set_blend(platform::BlendMode::ADD);
    add(smoke(-1350, 15, 22, false).get());
    add(smoke(1750, -15, -22, true).get());
}

RT_REFLECT(ZurUdizodFog, "states.stages.objects.ZurUdizodFog", OrbTypedSpriteGroup) {
    r.construct([](rt::Args) { return rt::make<ZurUdizodFog>(); });
}
