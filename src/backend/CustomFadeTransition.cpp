#include "backend/CustomFadeTransition.h"

#include <utility>

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/system/frontEnds/CameraFrontEnd.h"
#include "orb/util/OrbGradient.h"
#include "runtime/Function.h"
#include "runtime/Numbers.h"

rt::Value CustomFadeTransition::finishCallback;

namespace {

// Extra height of the black block, so the cover always reaches past both screen edges.
constexpr double kBlockOverhang = 400;
// How far below the screen, per unit of zoom, the gradient travels before the wipe closes.
constexpr double kEndMargin = 50;

}  // namespace

CustomFadeTransition::CustomFadeTransition(double duration, bool isTransIn) : isTransIn(isTransIn), duration(duration) {}

double CustomFadeTransition::zoom() {
    const auto* camera = rt::deref(get_cameras()).get(0).as<OrbCamera>();
    // A zoom a script set to NaN or under the least counts as the least.
    const double zoom = rt::deref(camera).zoom;
    return zoom > 0.001 ? zoom : 0.001;
}

void CustomFadeTransition::create() {
    const rt::Array& cameras = *OrbG::cameras->list;
    set_cameras(rt::make<rt::Array>(std::vector<rt::Value>{cameras.get(cameras.length() - 1)}));
    const double z = zoom();
    const auto width = rt::saturate<int32_t>(OrbG::width / z);
    const auto height = rt::saturate<int32_t>(OrbG::height / z);

    const OrbGradient::Colors colors =
        isTransIn ? OrbGradient::Colors{0x00000000, 0xFF000000} : OrbGradient::Colors{0xFF000000, 0x00000000};
    transGradient = OrbGradient::createGradientOrbSprite(1, static_cast<uint32_t>(height), colors);
    transGradient->scale->x = width;
    transGradient->updateHitbox();
    transGradient->scrollFactor->set(0, 0);
    transGradient->x = (OrbG::width - transGradient->width) / 2;
    add(transGradient.get());

    transBlack = rt::make<OrbSprite>();
    transBlack->makeGraphic(1, 1, 0xFF000000);
    transBlack->scale->set(width, height + kBlockOverhang);
    transBlack->updateHitbox();
    transBlack->scrollFactor->set(0, 0);
    transBlack->x = (OrbG::width - transBlack->width) / 2;
    add(transBlack.get());

    transGradient->y = isTransIn ? transBlack->y - transBlack->height : -transGradient->height;
    MusicBeatSubstate::create();
}

void CustomFadeTransition::update(double elapsed) {
    MusicBeatSubstate::update(elapsed);
    const double z = zoom();
    const double end = transGradient->height + kEndMargin * z;
    // A wipe without a positive length ends at once.
    if (duration > 0) transGradient->y += (OrbG::height * z + end) * elapsed / duration;
    else transGradient->y = end;
    transBlack->y = isTransIn ? transGradient->y + transGradient->height : transGradient->y - transBlack->height;
    if (transGradient->y >= end) close();
}

void CustomFadeTransition::close() {
    MusicBeatSubstate::close();
    // Taken before the call, so that a callback that sets a new one keeps it.
    const rt::Value callback = std::exchange(finishCallback, rt::Value());
    if (!callback.isNull()) rt::callValue(callback);
}

RT_REFLECT(CustomFadeTransition, "backend.CustomFadeTransition", MusicBeatSubstate) {
    using C = CustomFadeTransition;
    r.construct([](rt::Args a) { return rt::make<CustomFadeTransition>(a.num(0), a.flag(1)); });
    r.field("isTransIn", &C::isTransIn);
    r.field("transBlack", &C::transBlack);
    r.field("transGradient", &C::transGradient);
    r.field("duration", &C::duration);
    r.staticFunctionField("finishCallback", &C::finishCallback);
    r.method("create", &C::create);
    r.method("update", &C::update);
    r.method("close", &C::close);
}
