/*
 * Computes a background runner's x from the song position instead of adding up frame steps, so
 * uneven frames cannot put him out of time. resetShit places him and rolls his speed and end
 * offset, and update runs him until strumTime, changes to the shot animation and kills him when
 * that has finished.
 */
#include "states/stages/objects/GunnersBG.h"

#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/Paths.h"
#include "orb/OrbG.h"
#include "orb/animation/OrbAnimation.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/math/OrbRandom.h"

rt::Ref<rt::Array> GunnersBG::animationNotes = rt::make<rt::Array>();

GunnersBG::GunnersBG(double x, double y, bool facingRight) : OrbSprite(x, y) {
    goingRight = facingRight;
    set_frames(Paths::getSparrowAtlas("gunnerKilled1"));
    animation->addByPrefix("run", "gunner running", 24, true);
    // The variant is rolled once here, so a soldier keeps the same shot animation through every
    // resetShit.
    animation->addByPrefix("shot", "John Shot " + std::to_string(OrbG::random->int_(1, 2)), 24, false);
    animation->play("run");
    if (const rt::Ref<OrbAnimation> run = animation->get_curAnim())
        run->set_curFrame(OrbG::random->int_(0, run->get_numFrames() - 1));
    set_antialiasing(ClientPrefs::data->antialiasing);
    scale->set(0.8, 0.8);
    updateHitbox();
}

// Leaves strumTime alone, so the caller has to set it for each new run.
void GunnersBG::resetShit(double x, double y, bool goingRight) {
    set_x(x);
    set_y(y);
    this->goingRight = goingRight;
    endingOffset = OrbG::random->float_(50, 200);
    tankSpeed = OrbG::random->float_(0.6, 1);
    set_flipX(goingRight);
}

void GunnersBG::update(double elapsed) {
    OrbSprite::update(elapsed);
    const double width = OrbG::width;
    set_visible(x > -0.5 * width && x < 1.2 * width);
    const rt::Ref<OrbAnimation>& current = animation->get_curAnim();
    if (current && current->name == "run") {
        // Negative before the shot: 1000 ms early at speed 0.7 gives -700, which puts him 700 px
        // left of his end point when going right and 700 px right of it otherwise.
        const double run = (Conductor::songPosition - strumTime) * tankSpeed;
        set_x(goingRight ? 0.02 * width - endingOffset + run : 0.74 * width + endingOffset - run);
    } else if (animation->get_finished()) {
        kill();
    }
    // Tested after the move, so the frame that crosses strumTime still takes a last step before
    // the animation changes.
    if (Conductor::songPosition > strumTime) {
        animation->play("shot");
        if (goingRight) offset->set(300, 200);
    }
}

RT_REFLECT(GunnersBG, "states.stages.objects.GunnersBG", OrbSprite) {
    using C = GunnersBG;
    r.construct([](rt::Args a) { return rt::make<C>(a.num(0), a.num(1), a.flag(2)); });
    r.field("tankSpeed", &C::tankSpeed);
    r.field("endingOffset", &C::endingOffset);
    r.field("goingRight", &C::goingRight);
    r.field("strumTime", &C::strumTime);
    r.method("resetShit", &C::resetShit);
    r.method("update", &C::update);
    r.staticField("animationNotes", &C::animationNotes);
}
