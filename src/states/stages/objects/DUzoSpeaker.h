#pragma once

#include <cstdint>

#include "orb/group/OrbTypedSpriteGroup.h"
#include "orb/sound/OrbSound.h"
#include "orbanimate/VorpaOrbAnimate.h"
#include "runtime/Array.h"

// The stereo speaker the girlfriend sits on in the street stages: a background panel, seven
// visualiser bars resting on their last frame, a white panel behind a pair of atlas eyes that
// glance left or right, and the atlas speaker body that can bump once. It does no audio
// analysis: the attached sound is only kept.
class DUzoSpeaker : public OrbTypedSpriteGroup {
    RT_CLASS(DUzoSpeaker);

public:
    explicit DUzoSpeaker(double x = 0, double y = 0);

    int32_t VIZ_MAX = 7;
    // Steps from one bar to the next; entry i-1 is added before bar i is placed.
    rt::Ref<rt::Array> VIZ_POS_X;
    rt::Ref<rt::Array> VIZ_POS_Y;
    rt::Ref<OrbSprite> bg;
    rt::Ref<rt::Array> vizSprites = rt::make<rt::Array>();
    rt::Ref<OrbSprite> eyeBg;
    rt::Ref<VorpaOrbAnimate> eyes;
    rt::Ref<VorpaOrbAnimate> speaker;
    rt::Ref<rt::Array> volumes = rt::make<rt::Array>();
    rt::Ref<OrbSound> snd;
    bool lookingAtRight = true;

    // The body plays its bump from the first frame.
    void beatHit();
    // Glance only on a change of side.
    void lookLeft();
    void lookRight();
    rt::Ref<OrbSound> get_snd() const { return snd; }
    rt::Ref<OrbSound> set_snd(const rt::Ref<OrbSound>& value);

private:
    void addBars(bool antialias);
};
