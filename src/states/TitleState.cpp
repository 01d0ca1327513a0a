/*
 * Runs the title screen as a chain of timed steps: a splash picture, then a series of centred
 * texts, then a last text that waits for accept. Each step starts a tween or timer whose end
 * callback starts the next, so control passes through callbacks while update only reads accept.
 * Two text objects are reused for all the lines. The flags decide what accept does: nothing during
 * the splash or once confirmed, a skip before the last text is fully shown, a confirmation after
 * it. A skip does not stop the timers already running; their callbacks test skippedIntro and end
 * the chain there.
 */
#include "states/TitleState.h"

#include "backend/ClientPrefs.h"
#include "backend/Controls.h"
#include "backend/Highscore.h"
#include "backend/Language.h"
#include "backend/Paths.h"
#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbSubState.h"
#include "orb/effects/OrbFlicker.h"
#include "orb/input/keyboard/OrbKey.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orb/sound/OrbSound.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/tweens/OrbTween.h"
#include "orb/tweens/misc/VarTween.h"
#include "orb/util/OrbTimer.h"
#include "orb/util/OrbTimerManager.h"
#include "states/MainMenuState.h"
#include "states/MenuFx.h"

namespace {

constexpr const char* kFinalText = "Press Enter to continue";

// Lines start empty and transparent, so they can be added to the screen at once and stay unseen
// until a step fades them in.
rt::Ref<OrbText> makeLine(int32_t size) {
    auto text = rt::make<OrbText>(0, 0, OrbG::width, std::string(), size);
    text->setFormat(Paths::font("gloamy.ttf"), size, 0xFFFFFFFF, std::string("center"));
    text->antialiasing = menufx::antialiasing();
    text->screenCenter();
    text->set_alpha(0);
    return text;
}

// Centres again after the text changes, because the place that centred the old line does not fit
// the new one. Callers that shift a line vertically must do so after this call.
void showLine(const rt::Ref<OrbText>& text, const std::string& line) {
    text->set_text(line);
    text->screenCenter();
}

}  // namespace

// Static, so it outlives the state: coming back to the title builds the screen again but does not
// load the settings, phrases and scores a second time.
bool TitleState::initialized = false;
rt::Ref<rt::Array> TitleState::muteKeys = rt::make<rt::Array>(std::initializer_list<rt::Value>{OrbKey::ZERO});
rt::Ref<rt::Array> TitleState::volumeDownKeys =
    rt::make<rt::Array>(std::initializer_list<rt::Value>{OrbKey::NUMPADMINUS, OrbKey::MINUS});
rt::Ref<rt::Array> TitleState::volumeUpKeys =
    rt::make<rt::Array>(std::initializer_list<rt::Value>{OrbKey::NUMPADPLUS, OrbKey::PLUS});

void TitleState::create() {
    // The screen is built once: a second call (from a script) would start a second splash.
    if (created_) return;
    // Set before any of the work, so a nested or later call already finds it true.
    created_ = true;
    Paths::clearStoredMemory();
    Paths::clearUnusedMemory();
    if (!initialized) {
        ClientPrefs::loadPrefs();
        Language::reloadPhrases();
        Highscore::load();
        initialized = true;
    }
    OrbG::camera->bgColor = 0xFF000000;
    OrbG::mouse->set_visible(false);

    // The splash starts transparent: its pixels are decoded as its fade-in first draws it, after
    // the first frame.
    if (const rt::Ref<OrbGraphic> splash = Paths::imageDecodedOnUse("Unity")) {
        unitySplash = rt::make<OrbSprite>(0, 0, rt::Value(splash));
        unitySplash->antialiasing = menufx::antialiasing();
        unitySplash->screenCenter();
        unitySplash->set_alpha(0);
        add(unitySplash.get());
    }
    // Both texts must exist before startUnitySplash: without a picture it goes straight on to the
    // first credit, which writes to introText.
    introText = makeLine(48);
    add(introText.get());
    subText = makeLine(40);
    add(subText.get());

    startUnitySplash();
    MusicBeatState::create();
}

// With a picture the splash takes about 5 seconds: 1 to fade in, 3 held and 1 to fade out. Without
// one the intro begins at once, so a missing image cannot stall the screen.
void TitleState::startUnitySplash() {
    splashActive = true;
    if (!unitySplash) {
        finishUnitySplash();
        return;
    }
    const rt::Ref<TitleState> self(this);
    // Each run of the splash fades its own picture; only the run of the picture still shown
    // goes on to the intro, so a splash started again finishes once.
    const rt::Ref<OrbSprite> splash = unitySplash;
    // Captures the picture itself rather than reading unitySplash later, since that field may have
    // changed by the time the timer fires.
    auto fadeAway = [self, splash] {
        OrbTween::tween(rt::Value(splash), menufx::fields({{"alpha", 0}}), 1.0,
                        menufx::tweenOptions(nullptr, menufx::action("splashGone", [self, splash] {
                                                 self->remove(splash.get(), true);
                                                 splash->destroy();
                                                 // The first run to end sets unitySplash to null, so
                                                 // another run of the same picture finds a mismatch
                                                 // here and does not start the intro again.
                                                 if (self->unitySplash != splash) return;
                                                 self->unitySplash = nullptr;
                                                 self->finishUnitySplash();
                                             })));
    };
    OrbTween::tween(rt::Value(unitySplash), menufx::fields({{"alpha", 1}}), 1.0,
                    menufx::tweenOptions(nullptr, menufx::action("splashShown", [fadeAway] {
                                             rt::make<OrbTimer>()->start(3.0, menufx::action("splashHeld", fadeAway));
                                         })));
}

// Clearing splashActive lets update read accept from the next frame on, so the credits can be
// skipped from their very start.
void TitleState::finishUnitySplash() {
    splashActive = false;
    OrbG::sound->playMusic(rt::Value(Paths::music("SilentPath")), 1.0);
    startIntroSequence();
}

// The callback holds a counted reference to the state, which keeps it alive until the tween lets
// go of the callback.
void TitleState::fadeIn(const rt::Ref<OrbText>& text, double seconds, std::function<void()> then) {
    const rt::Ref<TitleState> self(this);
    OrbTween::tween(rt::Value(text), menufx::fields({{"alpha", 1}}), seconds,
                    menufx::tweenOptions(nullptr, menufx::action("shown", [self, then = std::move(then)] {
                                             if (!self->skippedIntro) then();
                                         })));
}

void TitleState::fadeOut(const rt::Ref<OrbText>& text, std::function<void()> then) {
    const rt::Ref<TitleState> self(this);
    OrbTween::tween(rt::Value(text), menufx::fields({{"alpha", 0}}), 1.0,
                    menufx::tweenOptions(nullptr, menufx::action("hidden", [self, then = std::move(then)] {
                                             if (!self->skippedIntro) then();
                                         })));
}

// This test matters most here: skipIntro cancels tweens but not timers, so a hold begun before the
// skip still fires and must not start the next credit over the final text.
void TitleState::hold(double seconds, std::function<void()> then) {
    const rt::Ref<TitleState> self(this);
    rt::make<OrbTimer>()->start(seconds, menufx::action("held", [self, then = std::move(then)] {
                                    if (!self->skippedIntro) then();
                                }));
}

// First of the credits: 1 second in, 4 held, 1 out. Unskipped, the whole chain takes 6 + 6 + 7 + 6
// seconds and then 2 for the final text, 27 in all.
void TitleState::startIntroSequence() {
    showLine(introText, "Grooba Team Presents");
    const rt::Ref<TitleState> self(this);
    fadeIn(introText, 1.0, [self] {
        self->hold(4.0, [self] { self->fadeOut(self->introText, [self] { self->showText2(); }); });
    });
}

// Raised by 30 to leave room for subText below it. This line is not faded out at its end, because
// it stays up while the next step adds the second one.
void TitleState::showText2() {
    showLine(introText, "Fanmade mod by: Hollowtinker");
    introText->y -= 30;
    const rt::Ref<TitleState> self(this);
    fadeIn(introText, 1.0, [self] { self->hold(5.0, [self] { self->showText3(); }); });
}

void TitleState::showText3() {
    showLine(subText, "in collaboration with: Quillmoth and Brassfern");
    subText->y += 40;
    const rt::Ref<TitleState> self(this);
    fadeIn(subText, 1.0, [self] {
        self->hold(5.0, [self] {
            // Both lines fade together, but only subText's fade carries the callback, so showText4
            // runs once.
            OrbTween::tween(rt::Value(self->introText), menufx::fields({{"alpha", 0}}), 1.0);
            self->fadeOut(self->subText, [self] { self->showText4(); });
        });
    });
}

void TitleState::showText4() {
    showLine(introText, "Original game by Orbworks Studio");
    const rt::Ref<TitleState> self(this);
    fadeIn(introText, 1.0, [self] {
        self->hold(4.0, [self] { self->fadeOut(self->introText, [self] { self->showFinalText(); }); });
    });
}

// canPressEnter turns true only when the 2-second fade ends; an accept during the fade counts as a
// skip and shows the text at once.
void TitleState::showFinalText() {
    showLine(introText, kFinalText);
    const rt::Ref<TitleState> self(this);
    // A skip cancels this tween, so its end needs no test.
    OrbTween::tween(rt::Value(introText), menufx::fields({{"alpha", 1}}), 2.0,
                    menufx::tweenOptions(nullptr, menufx::action("finalShown", [self] { self->canPressEnter = true; })));
}

void TitleState::update(double elapsed) {
    if (splashActive) {
        MusicBeatState::update(elapsed);
        return;
    }
    // transitioning blocks a second accept while the confirmation flickers, which would otherwise
    // start another switch.
    if (!transitioning && Controls::instance->get_ACCEPT()) {
        if (!canPressEnter) skipIntro();
        else confirm();
    }
    MusicBeatState::update(elapsed);
}

// The tweens are cancelled before the alphas are set, or a fade still running would overwrite them
// on its next step. subText is hidden because the skip may come while both lines are up.
void TitleState::skipIntro() {
    skippedIntro = true;
    canPressEnter = true;
    OrbTween::cancelTweensOf(rt::Value(introText));
    OrbTween::cancelTweensOf(rt::Value(subText));
    subText->set_alpha(0);
    showLine(introText, kFinalText);
    introText->set_alpha(1);
}

// The switch waits for the 1-second flicker to end, and the music plays on until then.
void TitleState::confirm() {
    transitioning = true;
    menufx::playSound("confirmMenu");
    OrbFlicker::flicker(introText.get(), 1.0, 0.06, true, false, menufx::action("confirmed", [] {
                            if (OrbG::sound->music) OrbG::sound->music->stop();
                            MusicBeatState::switchState(NextState(rt::Ref<OrbState>(rt::make<MainMenuState>())));
                        }));
}

// The steps of the sequence are callable by name, while the fade, hold, skip and confirm helpers
// are not registered.
RT_REFLECT(TitleState, "states.TitleState", MusicBeatState) {
    using C = TitleState;
    r.construct([](rt::Args) { return rt::make<TitleState>(); });
    r.field("unitySplash", &C::unitySplash);
    r.field("splashActive", &C::splashActive);
    r.field("introText", &C::introText);
    r.field("subText", &C::subText);
    r.field("canPressEnter", &C::canPressEnter);
    r.field("skippedIntro", &C::skippedIntro);
    r.field("transitioning", &C::transitioning);
    r.method("create", &C::create);
    r.method("update", &C::update);
    r.method("startUnitySplash", &C::startUnitySplash);
    r.method("finishUnitySplash", &C::finishUnitySplash);
    r.method("startIntroSequence", &C::startIntroSequence);
    r.method("showText2", &C::showText2);
    r.method("showText3", &C::showText3);
    r.method("showText4", &C::showText4);
    r.method("showFinalText", &C::showFinalText);
    r.staticField("initialized", &C::initialized);
    r.staticField("muteKeys", &C::muteKeys);
    r.staticField("volumeDownKeys", &C::volumeDownKeys);
    r.staticField("volumeUpKeys", &C::volumeUpKeys);
}
