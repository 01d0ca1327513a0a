/*
 * Gathers the settings of one transition and replaces each missing one with a default, so effects
 * can read colour, duration, direction and region without testing for null. The record stays
 * usable until destroy drops its references.
 */
#include "orb/addons/transition/TransitionData.h"

#include <algorithm>

#include "orb/OrbG.h"
#include "orb/addons/transition/TransitionType.h"
#include "runtime/Record.h"

// Every record gets its own options record, with an empty "onComplete" entry already present.
TransitionData::TransitionData(std::optional<std::string> type, std::optional<uint32_t> color,
                               std::optional<double> duration, rt::Ref<OrbBasePoint> direction, rt::Value tileData,
                               rt::Ref<OrbRect> region, std::optional<TransitionCameraMode> cameraMode)
    : type(type ? std::move(type) : std::string(TransitionType::FADE)),
      tileData(std::move(tileData)),
      color(color.value_or(0xFFFFFFFF)),
      duration(duration.value_or(1.0)),
      tweenOptions(rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{{"onComplete", {}}})),
      cameraMode(cameraMode.value_or(TransitionCameraMode::TOP)) {
    if (direction) {
        // The axes are clamped separately, which can turn the direction: (4, 1) becomes (1, 1).
        // The caller's own point changes too.
        direction->set_x(std::clamp(direction->x, -1.0, 1.0));
        direction->set_y(std::clamp(direction->y, -1.0, 1.0));
        this->direction = std::move(direction);
    } else {
        this->direction = rt::make<OrbBasePoint>(0, 0);
    }
    // The default is a snapshot: a record made while the game is 640 by 480 keeps that region
    // after a resize.
    this->region = region ? std::move(region) : rt::make<OrbRect>(0, 0, OrbG::width, OrbG::height);
}

// Call this only when no state will use the record again: TransitionEffect::start reads the
// region's size in camera mode NEW and needs it to be there.
void TransitionData::destroy() {
    tileData = {};
    tweenOptions = {};
    region = nullptr;
    direction = nullptr;
}

RT_REFLECT(TransitionData, "orb.addons.transition.TransitionData", rt::Object) {
    // Missing arguments are passed on as empty optionals, so their defaults are chosen in the
    // constructor alone.
    r.construct([](rt::Args a) {
        const auto text = [&](size_t i) { return a.has(i) ? std::optional<std::string>(a.str(i)) : std::nullopt; };
        const auto mode = a.has(6) ? std::optional(rt::Convert<TransitionCameraMode>::fromValue(a.value(6))) : std::nullopt;
        return rt::make<TransitionData>(text(0), a.has(1) ? std::optional(rt::Convert<uint32_t>::fromValue(a.value(1))) : std::nullopt,
                                        a.has(2) ? std::optional(a.num(2)) : std::nullopt, rt::Ref(a.object<OrbBasePoint>(3)),
                                        a.value(4), rt::Ref(a.object<OrbRect>(5)), mode);
    });
    r.field("type", &TransitionData::type);
    r.field("tileData", &TransitionData::tileData);
    r.field("color", &TransitionData::color);
    r.field("duration", &TransitionData::duration);
    r.field("direction", &TransitionData::direction);
    r.field("tweenOptions", &TransitionData::tweenOptions);
    r.field("region", &TransitionData::region);
    r.field("cameraMode", &TransitionData::cameraMode);
    r.method("destroy", &TransitionData::destroy);
}
