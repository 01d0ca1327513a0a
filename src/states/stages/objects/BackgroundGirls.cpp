/*
 * Keeps two dance clips under fixed names and swaps the frames behind them to change the crowd's
 * mood, so dancing itself does not depend on the mood.
 */
#include "states/stages/objects/BackgroundGirls.h"

#include "backend/Paths.h"
#include "orb/animation/OrbAnimationController.h"
#include "states/PlayState.h"
#include "states/stages/StageKit.h"

BackgroundGirls::BackgroundGirls(double x, double y) : OrbSprite(x, y) {
    set_frames(Paths::getSparrowAtlas("retro/bgFreaks"));
    set_antialiasing(false);
    // Has to run before the clips are played, since it registers them. It flips the initial true
    // to false, so the crowd starts out cheerful.
    swapDanceType();
    setGraphicSize(static_cast<int32_t>(width * PlayState::daPixelZoom));
    // Follows the resize so that the hitbox matches the enlarged picture.
    updateHitbox();
    animation->play(std::string("danceLeft"));
}

void BackgroundGirls::dance() {
    danceDir = !danceDir;
    animation->play(std::string(danceDir ? "danceRight" : "danceLeft"), true);
}

void BackgroundGirls::swapDanceType() {
    isPissed = !isPissed;
    const std::string prefix = isPissed ? "BG fangirls dissuaded" : "BG girls group";
    // Registers the same two names again with the other mood's frames; the dance at the end then
    // shows the new mood at once.
    animation->addByIndices("danceLeft", prefix, StageKit::indices(0, 13), "", 24, false);
    animation->addByIndices("danceRight", prefix, StageKit::indices(15, 29), "", 24, false);
    dance();
}

RT_REFLECT(BackgroundGirls, "states.stages.objects.BackgroundGirls", OrbSprite) {
    using C = BackgroundGirls;
    r.construct([](rt::Args a) { return rt::make<C>(a.num(0), a.num(1)); });
    r.field("isPissed", &C::isPissed);
    r.field("danceDir", &C::danceDir);
    r.method("dance", &C::dance);
    r.method("swapDanceType", &C::swapDanceType);
}
