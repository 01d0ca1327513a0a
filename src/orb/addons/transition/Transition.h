#pragma once

#include <cstdint>

#include "orb/OrbSubState.h"
#include "orb/OrbCamera.h"
#include "orb/addons/transition/TransitionData.h"
#include "orb/addons/transition/TransitionEffect.h"

// The sub-state a transitionable state runs one transition in: it builds the effect for the
// data's type, holds it as its only member, fixed on the screen, and passes calls on to it.
class Transition : public OrbSubState {
    RT_CLASS(Transition);

public:
    // Raises "Unexpected TransitionType: NONE" for the type "none".
    explicit Transition(rt::Ref<TransitionData> data);

    // The fade or the tiles; null for an unknown type.
    rt::Ref<TransitionEffect> _effect;

    void start(int32_t status);
    void setStatus(int32_t status);
    // The effect's finish callback; null, and not stored, without an effect.
    rt::Value get_finishCallback();
    rt::Value set_finishCallback(const rt::Value& callback);
    rt::Ref<TransitionEffect> createEffect(const rt::Ref<TransitionData>& data);
    void destroy() override;
};
