/*
 * Shows the message given to the constructor and waits for a key. `create` builds the picture and
 * the text, and `update` then fades the text by the phase in `errorSine` and runs the caller's
 * callbacks; leaving the screen is up to them.
 */
#include "states/ErrorState.h"

#include <cmath>
#include <numbers>

#include "backend/Controls.h"
#include "backend/Paths.h"
#include "orb/OrbG.h"
#include "orb/OrbSubState.h"
#include "runtime/Function.h"
#include "states/MenuFx.h"

ErrorState::ErrorState(std::string error, rt::Value accept, rt::Value back)
    : acceptCallback(std::move(accept)), backCallback(std::move(back)), errorMsg(std::move(error)) {}

void ErrorState::create() {
    auto background = rt::make<OrbSprite>(0, 0, rt::Value(Paths::image("menuDesat")));
    background->set_color(0xFF808080);
    background->antialiasing = menufx::antialiasing();
    add(background.get());
    background->screenCenter();

    errorText = rt::make<OrbText>(0, 0, OrbG::width - 300, errorMsg, 32);
    errorText->setFormat(Paths::font("vcr.ttf"), 32, 0xFFFFFFFF, std::string("center"), OrbTextBorderStyle::OUTLINE,
                         0xFF000000);
    errorText->scrollFactor->set(0, 0);
    errorText->borderSize = 2;
    errorText->screenCenter();
    add(errorText.get());
    MusicBeatState::create();
}

void ErrorState::update(double elapsed) {
    // The phase grows by 180 degrees a second, so a blink takes two seconds: after 0.5 the sine is
    // 1 and the text invisible, after 1 it is fully back. In the second half the expression lies
    // between 1 and 2.
    errorSine += 180 * elapsed;
    errorText->set_alpha(1 - std::sin(std::numbers::pi * errorSine / 180));
    Controls& controls = *Controls::instance;
    // Accept wins if both keys are pressed in one frame. With a null accept action the test fails
    // and back is still looked at.
    if (controls.get_ACCEPT() && !acceptCallback.isNull()) rt::callValue(acceptCallback);
    else if (controls.get_BACK() && !backCallback.isNull()) rt::callValue(backCallback);
    MusicBeatState::update(elapsed);
}

RT_REFLECT(ErrorState, "states.ErrorState", MusicBeatState) {
    using C = ErrorState;
    r.construct([](rt::Args a) { return rt::make<ErrorState>(a.str(0), a.value(1), a.value(2)); });
    r.functionField("acceptCallback", &C::acceptCallback);
    r.functionField("backCallback", &C::backCallback);
    r.field("errorMsg", &C::errorMsg);
    r.field("errorSine", &C::errorSine);
    r.field("errorText", &C::errorText);
    r.method("create", &C::create);
    r.method("update", &C::update);
}
