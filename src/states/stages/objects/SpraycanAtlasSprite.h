#pragma once

#include <optional>
#include <string>

#include "orb/util/OwnerLink.h"
#include "orb/group/OrbTypedSpriteGroup.h"
#include "orbanimate/VorpaOrbAnimate.h"
#include "states/stages/objects/SpraycanState.h"

// The street stage's spray can: an atlas can that flies at the player, is shot, or hits him, and
// a paint burst shown after a hit. Everything after a launch or a shot follows from the ends of
// the can's animations. The group stays at (0, 0): the position places the members.
class SpraycanAtlasSprite : public OrbTypedSpriteGroup {
    RT_CLASS(SpraycanAtlasSprite);

public:
    explicit SpraycanAtlasSprite(double x = 0, double y = 0);
    ~SpraycanAtlasSprite() override;

    SpraycanState currentState = SpraycanState::WAITING;
    rt::Ref<VorpaOrbAnimate> canAtlas;
    rt::Ref<OrbSprite> explosion;
    // While a cutscene drives the can, a hit shows no burst.
    bool cutscene = false;
    // The can animation last started through `playAnimation`.
    std::optional<std::string> playingAnim;

    void playCanStart();
    void playCanShot();
    void playHitVira();
    void playHitExplosion();
    void playAnimation(const std::string& name);
    // Runs when a can animation completes.
    void finishCanAnimation();

private:
    // What the members' animation callbacks reach the prop through: a script may keep a member
    // after the prop is gone, and holding the prop itself would keep the group alive.
    rt::Ref<OwnerLink<SpraycanAtlasSprite>> _link = rt::make<OwnerLink<SpraycanAtlasSprite>>(this);

    void hideCan();
};
