/*
 * Runs a spray can through a chain of animations in which the end of one triggers the next step: a
 * launch leads to the hit, the hit to the burst, and a hit or a shot ends with the can hidden. The
 * completion callback calls finishCanAnimation, which decides by playingAnim, so can animations
 * have to be started through playAnimation for the chain to hold.
 */
#include "states/stages/objects/SpraycanAtlasSprite.h"

#include "backend/ClientPrefs.h"
#include "backend/Paths.h"
#include "orb/animation/OrbAnimationController.h"
#include "orbanimate/animate/OrbAnim.h"
#include "runtime/Function.h"
#include "states/stages/StreetKit.h"

SpraycanAtlasSprite::SpraycanAtlasSprite(double x, double y) : OrbTypedSpriteGroup() {
    const bool antialias = ClientPrefs::data->antialiasing;
    const rt::Ref<OwnerLink<SpraycanAtlasSprite>> link = _link;

    canAtlas = rt::make<VorpaOrbAnimate>(x, y);
    Paths::loadAnimateAtlas(canAtlas, rt::Value("spraycanAtlas"));
    // The three animations are cut from one symbol by index ranges that follow on from each other:
    // 0 to 18, 19 to 25 and 26 to 42.
    canAtlas->anim->addBySymbolIndices("Can Start", "Can with Labels", StreetKit::frameRange(0, 18), 24, false);
    canAtlas->anim->addBySymbolIndices("Hit Vira", "Can with Labels", StreetKit::frameRange(19, 25), 0, false);
    canAtlas->anim->addBySymbolIndices("Can Shot", "Can with Labels", StreetKit::frameRange(26, 42), 24, false);
    canAtlas->anim->onComplete->add(rt::Value(rt::makeFunction("finishCanAnimation", 0, [link](std::span<const rt::Value>) {
        if (SpraycanAtlasSprite* self = link->target) self->finishCanAnimation();
        return rt::Value();
    })));
    canAtlas->set_active(false);
    canAtlas->set_visible(false);
    canAtlas->set_antialiasing(antialias);
    add(canAtlas.get());

    explosion = rt::make<OrbSprite>(x - 25, y - 450);
    explosion->set_frames(Paths::getSparrowAtlas("spraypaintExplosionEZ"));
    explosion->animation->addByPrefix("idle", "explosion round 1 short0", 24, false);
    // Puts the burst away after each play; playHitExplosion wakes it again.
    explosion->animation->finishCallback =
        rt::Value(rt::makeFunction("hideExplosion", 1, [link](std::span<const rt::Value>) {
            SpraycanAtlasSprite* self = link->target;
            if (self && self->explosion) {
                self->explosion->set_active(false);
                self->explosion->set_visible(false);
            }
            return rt::Value();
        }));
    explosion->set_active(false);
    explosion->set_visible(false);
    explosion->set_antialiasing(antialias);
    add(explosion.get());
}

// Callbacks that outlive the group find a null target from here on and do nothing.
SpraycanAtlasSprite::~SpraycanAtlasSprite() { _link->target = nullptr; }

void SpraycanAtlasSprite::playCanStart() {
    playAnimation("Can Start");
    canAtlas->set_visible(true);
    // The constructor and hideCan leave the can inactive, and it has to be updated for its
    // animation to advance and reach its end.
    canAtlas->set_active(true);
    currentState = SpraycanState::ARCING;
}

// Does not show the can, so it has to follow a playCanStart while the can is still visible.
// Replacing playingAnim also calls off the pending hit, because the end of this animation leads to
// hideCan instead.
void SpraycanAtlasSprite::playCanShot() {
    playAnimation("Can Shot");
    currentState = SpraycanState::SHOT;
}

void SpraycanAtlasSprite::playHitVira() {
    playAnimation("Hit Vira");
    currentState = SpraycanState::IMPACTED;
}

void SpraycanAtlasSprite::playHitExplosion() {
    explosion->set_visible(true);
    explosion->set_active(true);
    // Forced, so a second hit restarts a burst that is still playing.
    explosion->animation->play("idle", true);
}

void SpraycanAtlasSprite::playAnimation(const std::string& name) {
    canAtlas->anim->play(name, true);
    playingAnim = name;
}

void SpraycanAtlasSprite::finishCanAnimation() {
    // An empty playingAnim or a name other than these three matches no branch and leaves the can
    // as it is.
    if (playingAnim == "Can Start") {
        playHitVira();
    } else if (playingAnim == "Can Shot") {
        hideCan();
    } else if (playingAnim == "Hit Vira") {
        // The burst is a separate member, so it plays on after the can is hidden.
        if (!cutscene) playHitExplosion();
        hideCan();
    }
}

// playingAnim keeps its last name; currentState is what tells that the can is at rest.
void SpraycanAtlasSprite::hideCan() {
    canAtlas->set_active(false);
    canAtlas->set_visible(false);
    currentState = SpraycanState::WAITING;
}

RT_REFLECT(SpraycanAtlasSprite, "states.stages.objects.SpraycanAtlasSprite", OrbTypedSpriteGroup) {
    using C = SpraycanAtlasSprite;
    r.construct([](rt::Args a) { return rt::make<C>(a.num(0), a.num(1)); });
    r.field("currentState", &C::currentState);
    r.field("canAtlas", &C::canAtlas);
    r.field("explosion", &C::explosion);
    r.field("cutscene", &C::cutscene);
    r.field("playingAnim", &C::playingAnim);
    r.method("playCanStart", &C::playCanStart);
    r.method("playCanShot", &C::playCanShot);
    r.method("playHitVira", &C::playHitVira);
    r.method("playHitExplosion", &C::playHitExplosion);
    r.method("playAnimation", &C::playAnimation);
    r.method("finishCanAnimation", &C::finishCanAnimation);
}
