#pragma once

#include <cstdint>

#include "orb/OrbCamera.h"
#include "orb/addons/transition/TransitionData.h"
#include "orb/addons/transition/TransitionStatus.h"
#include "orb/group/OrbTypedSpriteGroup.h"

class OrbCamera;
class OrbTimer;

// What every transition effect shares: the camera it draws on (by the data's camera mode), the
// status it ends in, and the finish callback run once, `_finalDelayTime` seconds after the
// effect's animation is complete.
class TransitionEffect : public OrbTypedSpriteGroup {
    RT_CLASS(TransitionEffect);

public:
    explicit TransitionEffect(rt::Ref<TransitionData> data);

    // A function without arguments, or null; run at most once.
    rt::Value finishCallback;
    bool finished = false;
    bool _started = false;
    // FULL after a start with IN, EMPTY after any other start.
    int32_t _endStatus = 0;
    double _finalDelayTime = 0.0;
    // The camera of camera mode NEW; owned.
    rt::Ref<OrbCamera> _customCamera;
    // Not owned.
    rt::Ref<TransitionData> _data;

    // Effects call this first, then begin their animation.
    virtual void start(int32_t status);
    // Shows the effect at rest in the status; nothing here.
    virtual void setStatus(int32_t status);
    // The animation is complete: finishes after `_finalDelayTime`, in a later step.
    void delayThenFinish();
    void onFinish(rt::Ref<OrbTimer> timer);
    void destroy() override;
};
