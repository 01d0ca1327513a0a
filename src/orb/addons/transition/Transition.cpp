/*
 * Chooses an effect for the record's type and forwards start, setStatus and the finish callback to
 * it. For an unknown type there is no effect, and those calls quietly do nothing. The owner sets
 * the resting status and the callback before it calls start.
 */
#include "orb/addons/transition/Transition.h"

#include "orb/addons/transition/TransitionFade.h"
#include "orb/addons/transition/TransitionTiles.h"
#include "orb/addons/transition/TransitionType.h"
#include "orb/util/OrbDestroyUtil.h"
#include "runtime/Error.h"

// The record must not be null, since createEffect reads its type. The type NONE raises from here,
// so no object results.
Transition::Transition(rt::Ref<TransitionData> data) : OrbSubState(0) {
    _effect = createEffect(data);
    if (!_effect) return;
    // A scroll factor of zero keeps the effect in place on the screen while the camera scrolls
    // over the world.
    _effect->scrollFactor->set(0, 0);
    add(_effect.get());
}

rt::Ref<TransitionEffect> Transition::createEffect(const rt::Ref<TransitionData>& data) {
    if (data->type == TransitionType::FADE) return rt::make<TransitionFade>(data);
    if (data->type == TransitionType::TILES) return rt::make<TransitionTiles>(data);
    if (data->type == TransitionType::NONE) throw rt::Error(rt::Value("Unexpected TransitionType: NONE"));
    return nullptr;
}

void Transition::start(int32_t status) {
    if (_effect) _effect->start(status);
}

void Transition::setStatus(int32_t status) {
    if (_effect) _effect->setStatus(status);
}

rt::Value Transition::get_finishCallback() { return _effect ? _effect->finishCallback : rt::Value(); }

rt::Value Transition::set_finishCallback(const rt::Value& callback) {
    if (!_effect) return {};
    return _effect->finishCallback = callback;
}

void Transition::destroy() {
    OrbSubState::destroy();
    // Must come before _effect is cleared, as the setter does nothing without an effect. Dropping
    // the callback also releases the state that OrbTransitionableState::play captured in it.
    set_finishCallback({});
    OrbDestroyUtil::destroy(_effect);
    _effect = nullptr;
}

RT_REFLECT(Transition, "orb.addons.transition.Transition", OrbSubState) {
    r.construct([](rt::Args a) { return rt::make<Transition>(rt::Ref(a.object<TransitionData>(0))); });
    r.field("_effect", &Transition::_effect);
    r.functionProperty("finishCallback", &Transition::get_finishCallback, &Transition::set_finishCallback);
    r.method("createEffect", &Transition::createEffect);
    r.method("start", &Transition::start);
    r.method("setStatus", &Transition::setStatus);
    r.method("destroy", &Transition::destroy);
}
