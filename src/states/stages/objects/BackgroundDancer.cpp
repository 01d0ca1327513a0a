/*
 * Cuts one sheet animation into a left and a right half and plays them in turn, switching sides
 * with each call to dance.
 */
#include "states/stages/objects/BackgroundDancer.h"

#include "backend/ClientPrefs.h"
#include "backend/Paths.h"
#include "orb/animation/OrbAnimationController.h"
#include "states/stages/StageKit.h"

BackgroundDancer::BackgroundDancer(double x, double y) : OrbSprite(x, y) {
    set_frames(Paths::getSparrowAtlas("limo/limoDancer"));
    animation->addByIndices("danceLeft", "bg dancer sketch PINK", StageKit::indices(0, 14), "", 24, false);
    animation->addByIndices("danceRight", "bg dancer sketch PINK", StageKit::indices(15, 29), "", 24, false);
    animation->play(std::string("danceLeft"));
    set_antialiasing(ClientPrefs::data->antialiasing);
}

void BackgroundDancer::dance() {
    // The flag starts false with the left half playing, so the first call turns right. Forcing the
    // restart replays the half from its start.
    danceDir = !danceDir;
    animation->play(std::string(danceDir ? "danceRight" : "danceLeft"), true);
}

RT_REFLECT(BackgroundDancer, "states.stages.objects.BackgroundDancer", OrbSprite) {
    using C = BackgroundDancer;
    r.construct([](rt::Args a) { return rt::make<C>(a.num(0), a.num(1)); });
    r.field("danceDir", &C::danceDir);
    r.method("dance", &C::dance);
}
