/*
 * Provides the common frame for transition effects: start records the final status and picks the
 * camera, and delayThenFinish later leads through a timer to onFinish, which runs the callback. A
 * derived effect animates between those two calls. Destroying the effect clears the callback and
 * takes away the camera it created, if any.
 */
#include "orb/addons/transition/TransitionEffect.h"

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/system/frontEnds/CameraFrontEnd.h"
#include "orb/util/OrbTimer.h"
#include "orb/util/OrbTimerManager.h"
#include "runtime/Function.h"

TransitionEffect::TransitionEffect(rt::Ref<TransitionData> data) : _data(std::move(data)) {}

void TransitionEffect::start(int32_t status) {
    _started = true;
    _endStatus = status == TransitionStatus::IN ? TransitionStatus::FULL : TransitionStatus::EMPTY;
    const auto& cameras = OrbG::cameras->list->items;
    switch (_data->cameraMode) {
        case TransitionCameraMode::TOP:
            // Without any camera the effect keeps the default draw targets.
            if (!cameras.empty()) set_camera(rt::Ref<OrbCamera>(cameras.back().as<OrbCamera>()));
            break;
        case TransitionCameraMode::NEW:
            // The region's size is cut to whole pixels, so a width of 640.5 gives a 640 wide
            // camera. The reference is kept so that destroy can remove this camera again.
            _customCamera = rt::make<OrbCamera>(0, 0, int32_t(_data->region->width), int32_t(_data->region->height));
            _customCamera->bgColor = 0;
            OrbG::cameras->add(_customCamera, false);
            set_camera(_customCamera);
            break;
        case TransitionCameraMode::DEFAULT:
            break;
    }
}

void TransitionEffect::setStatus(int32_t) {}

void TransitionEffect::delayThenFinish() {
    // The timer's handler keeps the effect alive until the timer fires. If the effect has been
    // destroyed by then, its callback is already null and onFinish only sets the finished flag.
    rt::Ref<TransitionEffect> self(this);
    auto timer = rt::make<OrbTimer>();
    timer->start(_finalDelayTime, rt::Value(rt::makeFunction("onFinish", 1, [self](std::span<const rt::Value> args) {
                     self->onFinish(rt::Ref<OrbTimer>(args.empty() ? nullptr : args[0].as<OrbTimer>()));
                     return rt::Value();
                 })));
}

void TransitionEffect::onFinish(rt::Ref<OrbTimer>) {
    finished = true;
    if (finishCallback.isNull()) return;
    // The callback is copied and the field cleared before the call, because the callback may
    // destroy this effect or set a new callback. A second onFinish then finds null and does not
    // run the old one again.
    const rt::Value callback = finishCallback;
    finishCallback = {};
    rt::callValue(callback, std::span<const rt::Value>());
}

void TransitionEffect::destroy() {
    OrbTypedSpriteGroup::destroy();
    finishCallback = {};
    if (_customCamera) {
        // The camera is removed only if the list still holds it, as other code may have taken it
        // out already.
        for (const rt::Value& entry : OrbG::cameras->list->items)
            if (entry.as<OrbCamera>() == _customCamera.get()) {
                OrbG::cameras->remove(_customCamera, true);
                // The loop must end here, since the removal changes the list it is walking
                // through.
                break;
            }
        _customCamera = nullptr;
    }
}

RT_REFLECT(TransitionEffect, "orb.addons.transition.TransitionEffect", OrbTypedSpriteGroup) {
    r.construct([](rt::Args a) { return rt::make<TransitionEffect>(rt::Ref(a.object<TransitionData>(0))); });
    r.functionField("finishCallback", &TransitionEffect::finishCallback);
    r.field("finished", &TransitionEffect::finished);
    r.field("_started", &TransitionEffect::_started);
    r.field("_endStatus", &TransitionEffect::_endStatus);
    r.field("_finalDelayTime", &TransitionEffect::_finalDelayTime);
    r.field("_customCamera", &TransitionEffect::_customCamera);
    r.field("_data", &TransitionEffect::_data);
    r.method("start", &TransitionEffect::start);
    r.method("setStatus", &TransitionEffect::setStatus);
    r.method("delayThenFinish", &TransitionEffect::delayThenFinish);
    r.method("onFinish", &TransitionEffect::onFinish);
    r.method("destroy", &TransitionEffect::destroy);
}
