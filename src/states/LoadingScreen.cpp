// The instance half of LoadingState: the loading screen itself.
#include <chrono>
#include <cmath>
#include <thread>
#include <utility>

#include "backend/Achievements.h"
#include "backend/ClientPrefs.h"
#include "backend/Controls.h"
#include "backend/Language.h"
#include "backend/GameFiles.h"
#include "backend/GameLog.h"
#include "backend/Mods.h"
#include "backend/Paths.h"
#include "backend/TextUtil.h"
#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbSubState.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/sound/OrbSound.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/tweens/OrbEase.h"
#include "orb/tweens/OrbTween.h"
#include "orb/tweens/misc/VarTween.h"
#include "orb/util/OrbTimer.h"
#include "orb/util/OrbTimerManager.h"
#include "quorvex/hscript/Error.h"
#include "quorvex/hscript/Printer.h"
#include "runtime/Function.h"
#include "runtime/Numbers.h"
#include "runtime/Record.h"
#include "states/LoadingState.h"

namespace {

constexpr int32_t kPressesToSpawn = 5;
// Pixels per second, used with either sign for the running direction.
constexpr double kQuibbSpeed = 1100;

rt::Ref<rt::Array> values(const std::string& text) {
    return rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value(text)});
}

// The member's position in the state, or the end when it is not a member.
int32_t positionOf(const OrbGroup& group, const OrbBasic* member) {
    // Compared by object identity. Callers pass the result to `insert`, so the end value for a
    // missing member means "on top of everything".
    const auto& items = rt::deref(group.members).items;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].rawObject() == member) return static_cast<int32_t>(i);
    return static_cast<int32_t>(items.size());
}

void stopPlayingMusic() {
    if (OrbG::sound->music && OrbG::sound->music->get_playing()) OrbG::sound->music->stop();
}

bool smooth() { return ClientPrefs::data->antialiasing; }

}  // namespace

LoadingState::LoadingState(rt::Ref<OrbState> target, bool stopMusic) : target(std::move(target)), stopMusic(stopMusic) {}

// Two ways to load. An intrusive call returns at once with a loading screen that finishes the work
// frame by frame; any other call blocks here, polling every millisecond, and returns the target
// itself with the caches already filled.
rt::Ref<OrbState> LoadingState::getNextState(const rt::Ref<OrbState>& target, bool stopMusic, bool intrusive) {
    isIntrusive = intrusive;
    _startPool();
    loadNextDirectory();
    if (intrusive) return rt::make<LoadingState>(target, stopMusic);
    if (stopMusic) stopPlayingMusic();
    for (;;) {
        // Read before the results are taken, so that none is left behind.
        const bool ended = everyJobEnded();
        // `checkLoaded` stands first so that it runs in the last round too and stores what the
        // workers handed over. `ended` is the way out when the count cannot be met: with `loadMax`
        // at 10 but only 8 jobs queued, `checkLoaded` stays false while all 8 have ended.
        if (checkLoaded() || ended) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    _loaded();
    return target;
}

void LoadingState::loadAndSwitchState(const rt::Ref<OrbState>& target, bool stopMusic, bool intrusive) {
    MusicBeatState::switchState(NextState(getNextState(target, stopMusic, intrusive)));
}

// The current mod's loading-screen script, given the progress and the bar; true when it runs the
// screen (it has "onCreate"), else it is gone and the default screen is built.
bool LoadingState::startModScript(const rt::Ref<OrbSprite>& barBack) {
    const std::string mod = TextUtil::trim(Mods::currentModDirectory);
    if (mod.empty()) return false;
    const std::string path = "mods/" + Mods::currentModDirectory + "/data/LoadingScreen.hx";
    if (!GameFiles::exists(path)) return false;
    try {
        hscript = HScript::create(rt::Value(), path);
        // Given as functions, since both numbers change while the script runs; a plain value would
        // stay at what it was here.
        hscript->set("getLoaded", rt::Value(rt::makeFunction("getLoaded", 0, [](std::span<const rt::Value>) {
                         return rt::Value(get_loaded());
                     })));
        hscript->set("getLoadMax", rt::Value(rt::makeFunction("getLoadMax", 0, [](std::span<const rt::Value>) {
                         return rt::Value(loadMax);
                     })));
        hscript->set("barBack", rt::Value(barBack));
        hscript->set("bar", rt::Value(bar));
        if (hscript->exists("onCreate")) {
            hscript->call("onCreate");
            GameLog::trace("initialized hscript interp successfully: " + path);
            return true;
        }
        GameLog::trace("\"" + path + "\" contains no \"onCreate\" function, stopping script.");
    } catch (const rt::Error& e) {
        // When `create` raises, the field has not been assigned; a script object that the report
        // gives back is kept so that the lines below can destroy it.
        if (auto* left = HScript::reportLoadError(e, path).as<HScript>()) hscript = rt::Ref<HScript>(left);
    }
    // Reached without "onCreate" and after an error, one raised by "onCreate" included. The null
    // tells `update` and `destroy` that no script is in charge.
    if (hscript) hscript->destroy();
    hscript = nullptr;
    return false;
}

void LoadingState::create() {
    // Added first although it is drawn on top: `addBehindBar` needs its position to insert the
    // other objects below it.
    barGroup = rt::make<OrbTypedSpriteGroup>();
    add(barGroup.get());
    auto barBack = rt::make<OrbSprite>(0, 660);
    barBack->makeGraphic(1, 1, 0xFF000000);
    barBack->scale->set(OrbG::width - 300, 25);
    barBack->updateHitbox();
    barBack->screenCenter(0x01);
    barBack->antialiasing = smooth();
    barGroup->add(barBack.get());
    // Takes its place from `barBack`, which must be sized and centred by now. The inset of 5 on
    // each side leaves 25 - 10 = 15 pixels of height and, on a 1280 wide screen, 980 - 10 = 970 of
    // width.
    bar = rt::make<OrbSprite>(barBack->x + 5, barBack->y + 5);
    bar->makeGraphic(1, 1, 0xFFFFFFFF);
    bar->scale->set(0, 15);
    bar->updateHitbox();
    bar->antialiasing = smooth();
    barGroup->add(bar.get());
    barWidth = static_cast<int32_t>(barBack->width - 10);
    // With a script in charge, the text and the logo below are not created, so code that touches
    // them must not run then.
    if (startModScript(barBack)) {
        MusicBeatState::create();
        return;
    }

    auto background = rt::make<OrbSprite>(0, 0, rt::Value(Paths::image("menuDesat")));
    background->setGraphicSize(OrbG::width);
    background->updateHitbox();
    background->set_color(0xFFD16FFF);
    background->antialiasing = smooth();
    // Each call inserts directly below the bar, hence above what was inserted before: background,
    // text, logo, bar.
    addBehindBar(background);

    loadingText = rt::make<OrbText>(520, 600, 400, Language::getPhrase("now_loading", "Now Loading", values("...")), 32);
    loadingText->setFormat(Paths::font("vcr.ttf"), 32, 0xFFFFFFFF, std::string("left"), OrbTextBorderStyle::OUTLINE_FAST,
                           0xFF000000);
    loadingText->borderSize = 2;
    addBehindBar(loadingText);

    logo = rt::make<OrbSprite>(0, 0, rt::Value(Paths::image("loading_screen/icon")));
    logo->scale->set(0.75, 0.75);
    logo->updateHitbox();
    logo->antialiasing = smooth();
    logo->screenCenter();
    logo->x -= 50;
    logo->y -= 40;
    addBehindBar(logo);

    MusicBeatState::create();
    // Everything may be loaded already, in which case the state is left at once; `dontUpdate`
    // keeps `update` from starting the change again.
    if (stateChangeDelay <= 0 && checkLoaded()) {
        dontUpdate = true;
        onLoad();
    }
}

void LoadingState::update(double elapsed) {
    MusicBeatState::update(elapsed);
    if (dontUpdate) return;
    if (!transitioning) {
        // Besides asking, this call moves the workers' results into the caches on the main thread,
        // so it has to run each frame, under a script's screen too. The delay counts down only in
        // frames where loading is complete.
        if (!finishedLoading && checkLoaded()) {
            if (stateChangeDelay <= 0) {
                transitioning = true;
                onLoad();
                return;
            }
            stateChangeDelay = std::max(0.0, stateChangeDelay - elapsed);
        }
        // While nothing is counted yet the bar stays where it is, never at a non-number.
        if (loadMax > 0) intendedPercent = static_cast<double>(get_loaded()) / loadMax;
    }
    if (curPercent != intendedPercent) {
        // The gap shrinks by a factor that depends on the elapsed time, so the speed is the same
        // at any frame rate. At 1/60 second the factor is exp(-0.25) = 0.78: from 0 towards 0.5
        // the bar reaches about 0.11. Without the snap below 0.001 it would creep on for many more
        // frames.
        curPercent = std::abs(curPercent - intendedPercent) < 0.001
                         ? intendedPercent
                         : intendedPercent + (curPercent - intendedPercent) * std::exp(-15 * elapsed);
        bar->scale->x = barWidth * curPercent;
        bar->updateHitbox();
    }
    if (hscript) {
        if (hscript->exists("onUpdate")) hscript->call("onUpdate", rt::Value(rt::make<rt::Array>(std::initializer_list<rt::Value>{elapsed})));
        return;
    }

    timePassed += elapsed;
    // An angle in degrees, turned into radians where the logo is shaken: a little over eight
    // swings a second.
    shakeFl += elapsed * 3000;
    static const char* const kDots[] = {".", "..", "..."};
    // Each third of a second has its own count: 2.7 seconds gives 0.7 * 3 = 2.1, index 2, three
    // dots. The clamp keeps the index valid even if a script sets a negative time.
    const int32_t dots = std::clamp(rt::saturate<int32_t>(std::floor(std::fmod(timePassed, 1.0) * 3)), 0, 2);
    // The text is rebuilt only when its dots change, not every frame.
    if (dots != shownDots) {
        shownDots = dots;
        loadingText->set_text(Language::getPhrase("now_loading", "Now Loading{1}", values(kDots[dots])));
    }
    updateEasterEgg(elapsed);
}

void LoadingState::updateEasterEgg(double elapsed) {
    if (spawnedQuibb) {
        // True once per run: the lines below clear `flipX`, put the sprite at x 500 and stop it
        // sideways, so neither half holds again. While the release timer runs, the sprite waits at
        // x 700, inside both limits.
        const bool crossed = (!isSpinning && quibb->flipX && quibb->x > OrbG::width) || (!quibb->flipX && quibb->x < -quibb->width);
        if (!crossed) return;
        isSpinning = true;
        quibb->animation->play(std::string("spin"), true);
        quibb->set_flipX(false);
        quibb->x = 500;
        quibb->y = OrbG::height + 500;
        quibb->velocity->x = 0;
        auto to = rt::make<rt::Record>();
        to->set("y", 10);
        auto options = rt::make<rt::Record>();
        // The tween takes its easing as a function value, so the native one is wrapped.
        options->set("ease", rt::Value(rt::makeFunction("quadOut", 1, [](std::span<const rt::Value> t) {
                         return rt::Value(OrbEase::quadOut(t.empty() ? 0 : t[0].toFloat()));
                     })));
        OrbTween::tween(rt::Value(quibb), rt::Value(to), 0.65, rt::Value(options));
        return;
    }
    if (!transitioning && Controls::instance && Controls::instance->get_ACCEPT()) {
        shakeMult = 1;
        OrbG::sound->play(rt::Value(Paths::sound("cancelMenu")));
        ++pressedTimes;
    }
    // A press sets the strength to 1 and it fades within 0.2 seconds; the logo swings up to 100
    // pixels at full strength.
    shakeMult = std::max(0.0, shakeMult - elapsed * 5);
    logo->offset->x = std::sin(shakeFl * M_PI / 180) * shakeMult * 100;
    if (pressedTimes < kPressesToSpawn) return;

    OrbG::camera->fade(0xAAFFFFFF, 0.5, true);
    logo->set_visible(false);
    spawnedQuibb = true;
    // Holds back the change of state so that the run can be seen even if loading is already
    // complete.
    stateChangeDelay = 5;
    OrbG::sound->play(rt::Value(Paths::sound("secret")));
    quibb = rt::make<OrbSprite>(700, 140);
    quibb->set_frames(Paths::getSparrowAtlas("loading_screen/quibb"));
    quibb->animation->addByPrefix("run", "run", 24, true);
    quibb->animation->addByPrefix("spin", "spin", 24, true);
    quibb->antialiasing = smooth();
    // The side the logo is swinging to at this moment decides the direction; hidden or not, it
    // still has its offset.
    quibb->set_flipX(logo->offset->x > 0);
    quibb->set_visible(false);
    rt::make<OrbTimer>()->start(0.01, rt::Value(rt::makeFunction("releaseQuibb", 1, [self = rt::Ref<LoadingState>(this)](
                                                                                         std::span<const rt::Value>) {
                                   self->releaseQuibb();
                                   return rt::Value();
                               })));
}

void LoadingState::releaseQuibb() {
    // Starts 200 pixels outside the edge it enters from. Facing right on a 1280 wide screen, a
    // sprite 100 wide goes from -300 to past 1280 in 1580 / 1100 = 1.4 seconds, and
    // `updateEasterEgg` then starts the spin.
    quibb->x = OrbG::width + 200;
    quibb->velocity->x = -kQuibbSpeed;
    if (quibb->flipX) {
        quibb->x = -quibb->width - 200;
        quibb->velocity->x = kQuibbSpeed;
    }
    quibb->set_visible(true);
    quibb->animation->play(std::string("run"), true);
    Achievements::unlock("quibb_easter_egg");
    // Takes the text's position, so it runs behind the text and the logo but in front of the
    // background.
    insert(positionOf(*this, loadingText.get()), quibb.get());
}

void LoadingState::onLoad() {
    // Clears the counts and shuts the worker pool down, so it must follow the last `checkLoaded`;
    // the flags set at the end keep `update` from asking again.
    _loaded();
    if (stopMusic) stopPlayingMusic();
    OrbG::camera->visible = false;
    MusicBeatState::switchState(NextState(target));
    transitioning = true;
    finishedLoading = true;
}

void LoadingState::destroy() {
    // The field is emptied before the script is called, so code run by "onDestroy" finds no script
    // here and cannot have it destroyed twice.
    if (const rt::Ref<HScript> script = std::exchange(hscript, nullptr)) {
        if (script->exists("onDestroy")) script->call("onDestroy");
        script->destroy();
    }
    MusicBeatState::destroy();
}

void LoadingState::addBehindBar(const rt::Ref<OrbBasic>& object) { insert(positionOf(*this, barGroup.get()), object.get()); }
