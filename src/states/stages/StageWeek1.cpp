/*
 * Builds a theatre set and runs a spotlight event over it. `eventPushed` prepares a dark cover, a
 * light and fog, all hidden, when such an event is queued; `eventCalled` rounds the event's first
 * value and picks `spotlightOn` or `spotlightOff`. Those two work on the shared sprites and move
 * the default camera zoom up and down by the same step.
 */
#include "states/stages/StageWeek1.h"

#include <cmath>

#include "backend/ClientPrefs.h"
#include "objects/BGSprite.h"
#include "objects/Character.h"
#include "orb/util/OrbTimer.h"
#include "orb/util/OrbTimerManager.h"
#include "states/QueuedEvent.h"
#include "states/stages/StageKit.h"
#include "states/stages/objects/ZurUdizodFog.h"

namespace {

constexpr const char* kSpotlight = "Zurudizod Spotlight";
constexpr double kLightAlpha = 0.375;
// Added when the spotlight starts and subtracted when it ends, so both must use the same number
// for the zoom to return to where it was.
constexpr double kZoomStep = 0.12;

}  // namespace

void StageWeek1::create() {
    add(rt::make<BGSprite>(std::string("stageback"), -600, -200, 0.9, 0.9));
    add(StageKit::scaledStill("stagefront", -650, 600, 0.9, 1.1));
    // Low quality stops at the back wall and floor. Sprites draw in the order they are added, so
    // the curtains come last.
    if (ClientPrefs::data->lowQuality) return;
    add(StageKit::scaledStill("stage_light", -125, -100, 0.9, 1.1));
    auto right = StageKit::scaledStill("stage_light", 1225, -100, 0.9, 1.1);
    right->set_flipX(true);
    add(right);
    add(StageKit::scaledStill("stagecurtains", -500, -300, 1.3, 0.9));
}

void StageWeek1::eventPushed(const rt::Ref<QueuedEvent>& event) {
    if (!event || event->event != kSpotlight) return;
    zurudizodBlack = StageKit::cover(-800, -400, 0xFF000000);
    zurudizodBlack->set_alpha(0.25);
    zurudizodBlack->set_visible(false);
    add(zurudizodBlack);

    zurudizodLight = rt::make<BGSprite>(std::string("spotlight"), 400, -400);
    zurudizodLight->set_alpha(kLightAlpha);
    zurudizodLight->set_blend(platform::BlendMode::ADD);
    zurudizodLight->set_visible(false);
    add(zurudizodLight);

    zurudizodFog = rt::make<ZurUdizodFog>();
    zurudizodFog->set_visible(false);
    add(zurudizodFog);
}

void StageWeek1::eventCalled(const std::string& eventName, const std::string&, const std::string&,
                             std::optional<double> flValue1, std::optional<double>, double) {
    if (eventName != kSpotlight) return;
    // Fired by a script in a song whose chart never held it: nothing to light.
    if (!zurudizodBlack || !zurudizodLight || !zurudizodFog) return;
    // Rounds halves up and reads a missing value as 0: 0.6 becomes 1, 2.5 becomes 3, and no value
    // turns the spotlight off, as does any result outside 1 to 3.
    const auto value = static_cast<int32_t>(std::floor(flValue1.value_or(0) + 0.5));
    if (value >= 1 && value <= 3) spotlightOn(value);
    else spotlightOff();
}

void StageWeek1::spotlightOn(int32_t value) {
    // Only 1 shows the sprites and raises the zoom; 2 and 3 just move the light. The run 1, 2, 3,
    // 0 from a zoom of 0.9 goes to 1.02 once and back to 0.9.
    if (value == 1) {
        zurudizodBlack->set_visible(true);
        zurudizodLight->set_visible(true);
        zurudizodFog->set_visible(true);
        set_defaultCamZoom(get_defaultCamZoom() + kZoomStep);
    }
    const auto lit = StageKit::hostCharacter(value > 2 ? "boyfriend" : "dad");
    zurudizodLight->set_alpha(0);
    const rt::Ref<BGSprite> light = zurudizodLight;
    // The light stays dark for 0.12 s while it jumps to the other singer. The timer's callback
    // holds its own reference to the sprite, so it doesn't need the stage.
    rt::make<OrbTimer>()->start(0.12, StageKit::callback("lightBack", [light] { light->set_alpha(kLightAlpha); }));
    if (lit) {
        const auto middle = lit->getGraphicMidpoint();
        // Centres the light on the singer and puts its bottom edge 50 pixels below theirs. With y
        // 100, height 600 and a light 900 high, the light's y is -150 and its bottom 750.
        zurudizodLight->setPosition(middle->x - zurudizodLight->width / 2,
                                    lit->y + lit->height - zurudizodLight->height + 50);
        middle->put();
    }
    StageKit::tweenTo(rt::Value(zurudizodFog), "alpha", 0.7, 1.5, "quadInOut");
}

// Cover and light vanish at once, but the fog fades for 0.7 s and is hidden only when that tween
// ends.
void StageWeek1::spotlightOff() {
    zurudizodBlack->set_visible(false);
    zurudizodLight->set_visible(false);
    set_defaultCamZoom(get_defaultCamZoom() - kZoomStep);
    const rt::Ref<ZurUdizodFog> fog = zurudizodFog;
    StageKit::tweenTo(rt::Value(zurudizodFog), "alpha", 0, 0.7, nullptr, 0,
                      StageKit::callback("fogHidden", [fog] { fog->set_visible(false); }));
}

// `spotlightOn` and `spotlightOff` have no entry here; by name the spotlight is reached through
// `eventCalled`.
RT_REFLECT(StageWeek1, "states.stages.StageWeek1", BaseStage) {
    using C = StageWeek1;
    r.construct([](rt::Args) { return BaseStage::build<C>(); });
    r.field("zurudizodBlack", &C::zurudizodBlack);
    r.field("zurudizodLight", &C::zurudizodLight);
    r.field("zurudizodFog", &C::zurudizodFog);
    r.method("create", &C::create);
    r.method("eventPushed", &C::eventPushed);
    r.method("eventCalled", &C::eventCalled);
}
