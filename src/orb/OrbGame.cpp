#include "orb/OrbGame.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbIntroSplash.h"
#include "orb/graphics/tile/OrbDrawBaseItem.h"
#include "orb/util/OrbArrayUtil.h"
#include "orb/util/OrbSharedObject.h"
#include "orb/system/GlobalPlaces.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "orb/system/frontEnds/CameraFrontEnd.h"
#include "orb/system/frontEnds/InputFrontEnd.h"
#include "orb/system/frontEnds/PluginFrontEnd.h"
#include "orb/system/frontEnds/SignalFrontEnd.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/system/frontEnds/VCRFrontEnd.h"
#include "orb/system/scaleModes/BaseScaleMode.h"
#include "platform/app/Lib.h"
#include "platform/assets/Assets.h"
#include "platform/display/Stage.h"
#include "platform/events/EventListener.h"
#include "runtime/ClassInfo.h"
#include "runtime/CaughtError.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Log.h"
#include "runtime/Numbers.h"
#include "runtime/RunningScript.h"
#include "runtime/ScriptBudget.h"
#include "runtime/ScriptLoad.h"

namespace {

// Before the crash handler, which listens at the default priority.
constexpr int32_t kRecoveryPriority = 1000;

// The steps the loop times: from one a second to one a millisecond, the clock's unit.
constexpr double kLongestStepMS = 1000;
constexpr double kShortestStepMS = 1;

// The step length of the update framerate within those, or of 60 a second when it gives none.
double stepOfFramerate() {
    const double rate = std::abs(static_cast<double>(OrbG::updateFramerate));
    return rate >= 1 ? std::clamp(1000 / rate, kShortestStepMS, kLongestStepMS) : 1000.0 / 60;
}

// Whether what a script asked the game for (a state switch, a reset) is dropped: the script has
// ended since, and nothing it asked for happens after its end.
bool askerEnded(const rt::ScriptHost::Life& askedBy) { return askedBy && !*askedBy; }

}  // namespace

OrbGame::OrbGame(int32_t gameWidth, int32_t gameHeight, const InitialState& initialState, int32_t updateFramerate,
                 int32_t drawFramerate, bool skipSplash, bool startFullscreen)
    : _customSoundTray(OrbSoundTray::staticClass()), _skipSplash(skipSplash), _startFullscreen(startFullscreen) {
    getTimer = rt::Value(rt::makeFunction("getTimer", 0, [](std::span<const rt::Value>) {
        return rt::Value(platform::Lib::getTimer());
    }));
    if (platform::Sprite* root = platform::Lib::current(); root && root->stage()) {
        if (gameWidth == 0) gameWidth = root->stage()->stageWidth();
        if (gameHeight == 0) gameHeight = root->stage()->stageHeight();
    }
    const rt::Ref<OrbGame> previous = OrbG::game;
    // The game made would take the running game's place, leaving it without its state.
    if (running_ && rt::ScriptBudget::running())
        throw rt::Error(rt::Value("A game is running: a script cannot make another"));
    try {
        OrbG::init(this, gameWidth, gameHeight);
        OrbG::set_updateFramerate(updateFramerate);
        OrbG::set_drawFramerate(drawFramerate);
        _accumulator = _stepMS;
        _initialState = initialState.value.isNull()
                            ? NextState::fromMaker(rt::makeFunction("createInstance", 0, [](std::span<const rt::Value>) {
                                  return rt::Value(rt::make<OrbState>());
                              }))
                            : initialState.toNextState();
    } catch (...) {
        // The failed construction frees this game, so it must not stay the game.
        if (OrbG::game.get() == this) OrbG::game = previous;
        throw;
    }
    running_ = this;
    addEventListener(platform::Event::ADDED_TO_STAGE, addedToStage_);
    // However the process ends, the saves' last write sees the game as without its scripts.
    OrbSharedObject::beforeLastWrite = [] {
        if (OrbGame* game = running()) game->giveBackAllScriptsChanges();
    };
}

OrbGame::~OrbGame() {
    if (running_ == this) running_ = nullptr;
    if (!_state || OrbG::game.get() == this) return;
    try {
        _state->destroy();
    } catch (const rt::Error&) {
        // What a script left in the state may fail its destroy; the game goes all the same.
    }
}

void OrbGame::set__state(rt::Ref<OrbState> state) {
    const rt::Ref<OrbState> old = std::exchange(_state, std::move(state));
    if (old && old != _state) old->destroy();
}

std::function<NextState(const rt::Error& failure)>& OrbGame::refuge() {
    static std::function<NextState(const rt::Error&)> maker;
    return maker;
}

int32_t OrbGame::timer() { return rt::callValue(getTimer).toInt(); }

// Tick counts wrap as script integers do (a script may set the start or the total).
int32_t OrbGame::getTicks() { return rt::wrapSub(timer(), _startTime); }

void OrbGame::create() {
    platform::Stage* stage = this->stage();
    if (!stage) return;
    removeEventListener(platform::Event::ADDED_TO_STAGE, addedToStage_);
    _startTime = timer();
    _total = getTicks();
    OrbG::set_fullscreen(_startFullscreen);
    // The platform does not scale; the scale mode places the game.
    stage->scaleMode = platform::StageScaleMode::NO_SCALE;
    stage->align = platform::StageAlign::TOP_LEFT;
    stage->setFrameRate(OrbG::drawFramerate);
    addChild(_inputContainer);
    // Above the input container, so the tray lies over the cursor.
    const rt::ClassInfo* trayClass = _customSoundTray.asClass();
    soundTray = rt::Ref<OrbSoundTray>(trayClass ? trayClass->construct({}).as<OrbSoundTray>() : nullptr);
    if (soundTray) addChild(soundTray);
    stage->addEventListener("deactivate", platform::EventListener::make([this](platform::Event&) {
        focusLost_ = true;
        onFocusLost();
    }));
    stage->addEventListener("activate", platform::EventListener::make([this](platform::Event&) {
        focusLost_ = false;
        onFocus();
    }));
    resetGame();
    switchState();
    if (OrbG::updateFramerate < OrbG::drawFramerate)
        OrbG::log->warn(rt::Value(std::string("OrbG.updateFramerate: The update framerate shouldn't be smaller") +
                                  " than the draw framerate, since it can slow down your game."));
    stage->addEventListener("enterFrame", platform::EventListener::make([this](platform::Event&) { onEnterFrame(); }));
    stage->addEventListener("resize", platform::EventListener::make([this](platform::Event&) { onResize(); }));
    stage->uncaughtErrorEvents->addEventListener(platform::UncaughtErrorEvent::UNCAUGHT_ERROR, uncaughtError_, false,
                                                 kRecoveryPriority);
    resizeGame(stage->stageWidth(), stage->stageHeight());
    // One listener however many games are made: the graphics cache reloads when libraries change.
    static const rt::Ref<platform::EventListener> assetsChanged =
        platform::EventListener::make([](platform::Event&) { OrbG::bitmap->onAssetsReload(); });
    platform::Assets::events().addEventListener(platform::Event::CHANGE, assetsChanged);
}

void OrbGame::resetGame() {
    OrbG::signals->preGameReset->dispatch0();
    if (_skipSplash) {
        _gameJustStarted = true;
        _nextState = _initialState;
    } else {
        _nextState = NextState::fromMaker(rt::makeFunction("createInstance", 0, [initial = _initialState](std::span<const rt::Value>) {
            return rt::Value(rt::make<OrbIntroSplash>(initial));
        }));
        _skipSplash = true;
    }
    OrbG::reset();
    OrbG::signals->postGameReset->dispatch0();
}

namespace {

// Says on the console what a mending or a give-back did.
bool said(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        try {
            rt::callValue(rt::Log::trace(), rt::Value(line), rt::Value());
        } catch (...) {
            // The console a script broke says nothing; the mending holds all the same.
        }
    }
    return !lines.empty();
}

}  // namespace

void OrbGame::onEnterFrame() {
    // A leave for a failure holds once a frame went by with a clean update and no failure.
    if (!failedThisFrame_ && steppedCleanly_) unproven_ = Leave::None;
    failedThisFrame_ = steppedCleanly_ = givenUp_ = false;
    guarded([this] { enterFrame(); });
}

void OrbGame::enterFrame() {
    rt::ScriptLoad::frameBegins(1000 / playersFramerate);
    changes_.findGlobals();
    // What scripts that ended since (one stopped, a sub-state's) changed of the globals.
    if (!changes_.empty()) said(changes_.giveBack());
    ticks = getTicks();
    _elapsedMS = rt::wrapSub(ticks, _total);
    _total = ticks;
    // The tray moves also while the game is paused.
    if (soundTray && soundTray->active) soundTray->update(_elapsedMS);
    // The window's focus, not `_lostFocus`, which a script may set: nothing but the window's
    // return would end the pause.
    if (focusLost_ && OrbG::autoPause) return;
    if (OrbG::vcr->paused) {
        if (OrbG::vcr->stepRequested) OrbG::vcr->stepRequested = false;
        else if (_nextState.isNull()) return;
    }
    if (OrbG::fixedTimestep) {
        // The loop's numbers are a script's to set: a step it cannot time is the update
        // framerate's, time owed is never negative nor NaN, and the bound on it is never under a
        // step, so that every number lets the game step, at a cost a frame can bear.
        if (!(_stepMS >= kShortestStepMS && _stepMS <= kLongestStepMS)) {
            _stepMS = stepOfFramerate();
            _stepSeconds = _stepMS / 1000;
        }
        if (!(_accumulator >= 0)) _accumulator = 0;
        _accumulator = std::min(_accumulator + _elapsedMS, _maxAccumulation >= _stepMS ? _maxAccumulation : _stepMS);
        // A step made tiny by a script (an update framerate of 1e308) runs a bounded number of
        // steps in a frame, more than the framerates a game runs at ask for; the time left over is
        // dropped.
        constexpr int32_t kMaxStepsPerFrame = 100;
        for (int32_t steps = 0; _accumulator >= _stepMS; ++steps) {
            if (steps == kMaxStepsPerFrame) {
                _accumulator = 0;
                break;
            }
            step();
            _accumulator -= _stepMS;
        }
    } else {
        step();
    }
    draw();
}

void OrbGame::setFilters(const rt::Value& filters) { _filters = filters; }

void OrbGame::step() {
    if (_resetGame) {
        // A reset a script asked for is dropped once that script has ended, as a switch is.
        if (!askerEnded(std::exchange(_resetAskedBy, nullptr))) resetGame();
        _resetGame = false;
        _resetAskedBy = nullptr;
    }
    handleReplayRequests();
    guarded([this] {
        update();
        steppedCleanly_ = true;
    });
}

template <class Part>
void OrbGame::guarded(Part&& part) {
    try {
        part();
    } catch (...) {
        // A part a script's call runs (a script called the game's step or draw) fails that call,
        // which the door into the script reports; a failure an inner part gave up on is not
        // recovered from again.
        if (rt::RunningScript::currentHost()) throw;
        if (!givenUp_ && recovered(rt::caughtError())) return;
        givenUp_ = true;
        throw;
    }
}

bool OrbGame::recovered(const rt::Error& failure) {
    failedThisFrame_ = true;
    // The failed state is left anyway; what else fails of it before then changes nothing.
    if (!leaveFor_.isNull()) return true;
    try {
        const bool mended = mendGlobals();
        if (unproven_ == Leave::None) {
            // Held: the repair may switch states.
            const rt::Ref<OrbState> state = _state;
            if (mended || (state && state->repairScriptDamage(failure))) return true;
            NextState next = state ? state->leaveAfterFailure(failure) : NextState();
            if (!next.isNull()) {
                leaveFor_ = std::move(next);
                unproven_ = Leave::Chosen;
                return true;
            }
        }
    } catch (...) {
        // A repair or a leave that fails itself leaves for the refuge.
    }
    if (unproven_ == Leave::Refuge || !refuge()) return false;
    try {
        putBackAsAtTheStart();
        leaveFor_ = refuge()(failure);
    } catch (...) {
        leaveFor_ = NextState();
    }
    if (leaveFor_.isNull()) return false;
    unproven_ = Leave::Refuge;
    return true;
}

std::vector<FieldPlace> OrbGame::rememberGlobals() {
    std::vector<FieldPlace> places = globalPlaces();
    globals_.remember(places);
    return places;
}

bool OrbGame::mendGlobals() {
    changes_.findGlobals();
    scriptCallsSeen_ = rt::ScriptBudget::callsBegun();
    return said(globals_.mend());
}

void OrbGame::putBackAsAtTheStart() {
    changes_.findGlobals();
    giveBackScriptChanges();
    said(globals_.mendFromStart());
}

void OrbGame::giveBackScriptChanges() { said(changes_.giveBack(GlobalChanges::Whose::All)); }

void OrbGame::giveBackEndedScriptsChanges() { said(changes_.giveBack(GlobalChanges::Whose::Ended, GlobalChanges::Which::Everything)); }

void OrbGame::giveBackAllScriptsChanges() { said(changes_.giveBack(GlobalChanges::Whose::All, GlobalChanges::Which::Everything)); }

void OrbGame::mendGlobalsAfterScripts() {
    if (rt::ScriptBudget::callsBegun() != scriptCallsSeen_) mendGlobals();
}

void OrbGame::onUncaughtError(platform::UncaughtErrorEvent& event) {
    // A failure a frame of the game's gave up on goes on to the crash handler.
    if (std::exchange(givenUp_, false) || !recovered(rt::Error(event.error))) return;
    event.preventDefault();
    event.stopImmediatePropagation();
}

void OrbGame::update() {
    if (!leaveFor_.isNull()) {
        _nextState = std::exchange(leaveFor_, NextState());
        switchState();
    }
    // A switch that a failure cut short, leaving the state taken away or destroyed, is finished.
    if (!_nextState.isNull() && (!_state || !_state->members)) switchState();
    // A state taken away or destroyed while it is the current one (a script may null it or call
    // its `destroy`) would leave the game without a screen for good.
    if (!_state) throw rt::Error(rt::Value("The game has no current state"));
    if (!_state->members && !_state->exists) throw rt::Error(rt::Value("The current state was destroyed"));
    // A switch asked for is made even from a state that is not active: one a script stopped would
    // otherwise hold the game for good.
    if (!_nextState.isNull()) switchState();
    if (!_state->active || !_state->exists) return;
    updateElapsed();
    OrbG::signals->preUpdate->dispatch0();
    updateInput();
    OrbG::sound->update(OrbG::elapsed);
    OrbG::plugins->update(OrbG::elapsed);
    updateState();
    OrbG::cameras->update(OrbG::elapsed);
    OrbG::signals->postUpdate->dispatch0();
    OrbArrayUtil::clearArray(OrbG::swipes.get());
    filters = filtersEnabled ? _filters : rt::Value();
}

void OrbGame::updateState() {
    // Held: a script may switch states, or drop the state, while it updates. A state switched
    // away from under its own update is done with: what it raises after that ends its update and
    // nothing more.
    const rt::Ref<OrbState> updated = _state;
    try {
        updated->tryUpdate(OrbG::elapsed);
    } catch (...) {
        if (_state == updated) throw;
    }
}

void OrbGame::updateInput() { OrbG::inputs->update(); }

void OrbGame::updateElapsed() {
    if (OrbG::fixedTimestep) {
        OrbG::elapsed = OrbG::timeScale * _stepSeconds;
    } else {
        OrbG::elapsed = (_elapsedMS / 1000) * OrbG::timeScale;
        OrbG::elapsed = std::min(OrbG::elapsed, OrbG::maxElapsed * OrbG::timeScale);
    }
    // A time scale or step of a script's that is NaN, infinite or negative makes no time pass
    // rather than none that ends or time running back.
    if (!(std::isfinite(OrbG::elapsed) && OrbG::elapsed >= 0)) OrbG::elapsed = 0;
}

void OrbGame::draw() {
    if (!_state || !_state->visible || !_state->exists || !leaveFor_.isNull()) return;
    guarded([] { OrbG::signals->preDraw->dispatch0(); });
    if (OrbG::renderTile) OrbDrawBaseItem::drawCalls = 0;
    OrbG::cameras->lock();
    // A draw that a script's damage ends leaves what was drawn so far; the cameras are still
    // rendered and unlocked, so the next frame starts as any other.
    guarded([] { OrbG::plugins->draw(); });
    guarded([drawn = _state] { drawn->draw(); });
    guarded([] { OrbG::cameras->render(); });
    OrbG::cameras->unlock();
    guarded([] { OrbG::signals->postDraw->dispatch0(); });
}

// The globals are mended of what scripts did before the switch and as the state went, and
// remembered, as the switch left them, before the new state is created.
void OrbGame::switchState() {
    // Nothing to switch to (a script called this by name) changes nothing.
    if (_nextState.isNull()) throw rt::Error(rt::Value("The game has no next state to switch to"));
    // Asked for inside a script's call, the switch is made at the start of the next step, outside
    // it: the state whose update or hook runs the script is not destroyed under it, and the next
    // state is the game's, not made as part of the script's call.
    if (rt::RunningScript::currentHost()) return;
    // A switch a script asked for is dropped once that script has ended.
    const rt::ScriptHost::Life askedBy = std::exchange(_switchAskedBy, nullptr);
    if (askerEnded(askedBy)) {
        _nextState = NextState();
        return;
    }
    // What the switch goes to, taken as it starts: one asked for while it runs (by the scripts of
    // the state it leaves) is the next switch's.
    const NextState next = _nextState;
    mendGlobalsAfterScripts();
    // A maker runs first, while the script that handed it over still lives (the switch ends the
    // state that holds the script); one that gives no state leaves the game where it is.
    rt::Ref<OrbState> made;
    if (next.value.asFunction()) {
        made = next.createInstance();
        if (!made) {
            _nextState = NextState();
            const rt::Error failure(rt::Value("The function given to make the next state gave no state"));
            if (!askedBy || !*askedBy) throw failure;
            (*askedBy)->reportLaterFailure(failure);
            return;
        }
    }
    OrbG::cameras->reset();
    OrbG::inputs->onStateSwitch();
    OrbG::sound->destroy(false);
    OrbG::signals->preStateSwitch->dispatch0();
    // Held: a script of the state may take it away from the game as it goes.
    if (const rt::Ref<OrbState> leaving = _state) leaving->destroy();
    // The leaving state's scripts ended with it: what they changed is given back.
    said(changes_.giveBack(GlobalChanges::Whose::Ended, GlobalChanges::Which::Everything));
    mendGlobalsAfterScripts();
    // Only a script pauses the loop, and paused frames run no script: the pause ends with the
    // state it was made in.
    OrbG::vcr->resume();
    OrbG::bitmap->clearCache();
    _state = made ? made : next.createInstance();
    if (!_state) rt::throwNullReference();
    _state->_constructor = next;
    if (_nextState.value.rawObject() == next.value.rawObject()) _nextState = NextState();
    // The game's first switch finds the globals after the first frame is shown, which needs none
    // of them, or before a script's first change if sooner.
    if (std::exchange(firstSwitch_, false)) changes_.watchFindingGlobalsLater([this] { return rememberGlobals(); });
    else changes_.watch(rememberGlobals());
    if (_gameJustStarted) OrbG::signals->preGameStart->dispatch0();
    OrbG::signals->preStateCreate->dispatch1(rt::Value(_state));
    _state->create();
    if (_gameJustStarted) gameStart();
    OrbG::signals->postStateSwitch->dispatch0();
}

void OrbGame::gameStart() {
    OrbG::signals->postGameStart->dispatch0();
    _gameJustStarted = false;
}

void OrbGame::onFocus() {
    _lostFocus = false;
    OrbG::signals->focusGained->dispatch0();
    if (const rt::Ref<OrbState> state = _state) state->onFocus();
    if (!OrbG::autoPause) return;
    if (stage()) stage()->setFrameRate(OrbG::drawFramerate);
    OrbG::sound->onFocus();
    OrbG::inputs->onFocus();
}

void OrbGame::onFocusLost() {
    _lostFocus = true;
    OrbG::signals->focusLost->dispatch0();
    if (const rt::Ref<OrbState> state = _state) state->onFocusLost();
    // The pause follows the window's own focus: a call by name while the window has it (a script's)
    // slows, silences and stops nothing, which nothing but the window's return would undo.
    if (!OrbG::autoPause || !focusLost_) return;
    if (stage()) stage()->setFrameRate(focusLostFramerate);
    OrbG::sound->onFocusLost();
    OrbG::inputs->onFocusLost();
}

void OrbGame::onResize() {
    platform::Stage* stage = this->stage();
    if (!stage) return;
    if (OrbG::renderTile) OrbG::bitmap->onContext();
    resizeGame(stage->stageWidth(), stage->stageHeight());
}

void OrbGame::resizeGame(int32_t width, int32_t height) {
    OrbG::scaleMode->onMeasure(width, height);
    if (const rt::Ref<OrbState> state = _state) state->onResize(width, height);
    OrbG::cameras->resize();
    OrbG::signals->gameResized->dispatch2(rt::Value(width), rt::Value(height));
    if (soundTray) soundTray->screenCenter();
}

RT_REFLECT(OrbGame, "orb.OrbGame", platform::Sprite) {
    r.construct([](rt::Args a) {
        return rt::make<OrbGame>(a.integer(0), a.integer(1), InitialState(a.value(2)), a.integer(3, 60), a.integer(4, 60),
                                 a.flag(5), a.flag(6));
    });
    r.field("focusLostFramerate", &OrbGame::focusLostFramerate);
    r.field("soundTray", &OrbGame::soundTray);
    r.field("ticks", &OrbGame::ticks);
    r.field("filtersEnabled", &OrbGame::filtersEnabled);
    r.field("_gameJustStarted", &OrbGame::_gameJustStarted);
    r.field("_initialState", &OrbGame::_initialState);
    r.field("_state", &OrbGame::_state, &OrbGame::set__state);
    r.field("_total", &OrbGame::_total);
    r.field("_startTime", &OrbGame::_startTime);
    r.field("_accumulator", &OrbGame::_accumulator);
    r.field("_elapsedMS", &OrbGame::_elapsedMS);
    r.field("_stepMS", &OrbGame::_stepMS);
    r.field("_stepSeconds", &OrbGame::_stepSeconds);
    r.field("_maxAccumulation", &OrbGame::_maxAccumulation);
    r.field("_lostFocus", &OrbGame::_lostFocus);
    r.field("_filters", &OrbGame::_filters);
    r.field("_inputContainer", &OrbGame::_inputContainer);
    r.field("_customSoundTray", &OrbGame::_customSoundTray);
    r.field("_skipSplash", &OrbGame::_skipSplash);
    r.field("_startFullscreen", &OrbGame::_startFullscreen);
    r.field("_nextState", &OrbGame::_nextState);
    r.field("_resetGame", &OrbGame::_resetGame);
    r.field("getTimer", &OrbGame::getTimer);
    r.method("getTicks", &OrbGame::getTicks);
    r.method("setFilters", &OrbGame::setFilters);
    r.method("resizeGame", &OrbGame::resizeGame);
    r.method("switchState", &OrbGame::switchState);
    r.method("resetGame", &OrbGame::resetGame);
    r.method("step", &OrbGame::step);
    r.method("update", &OrbGame::update);
    r.method("updateElapsed", &OrbGame::updateElapsed);
    r.method("updateInput", &OrbGame::updateInput);
    r.method("draw", &OrbGame::draw);
    r.method("gameStart", &OrbGame::gameStart);
    r.method("handleReplayRequests", &OrbGame::handleReplayRequests);
    r.method("create", &OrbGame::create);
    r.method("onEnterFrame", &OrbGame::onEnterFrame);
    r.method("onFocus", &OrbGame::onFocus);
    r.method("onFocusLost", &OrbGame::onFocusLost);
    r.method("onResize", &OrbGame::onResize);
}
