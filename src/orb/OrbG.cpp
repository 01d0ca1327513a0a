/*
 * Holds the engine's global state and the calls that act on the whole game: setup, frame rates,
 * state switches, collision passes, the window and URLs. The statics get their first values at
 * class initialisation; init then stores the game, picks the renderer and makes the input devices,
 * sound and the other parts left empty until then. It has to run before the calls that dereference
 * `game`. State switches and game resets only leave requests in the game object. The last part
 * registers the members under their script names.
 */
#include "orb/OrbG.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <system_error>
#include <thread>

#include "orb/OrbCamera.h"
#include "orb/OrbGame.h"
#include "orb/OrbObject.h"
#include "orb/OrbSprite.h"
#include "orb/input/gamepad/OrbGamepadManager.h"
#include "orb/input/keyboard/OrbKeyboard.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orb/input/touch/OrbTouchManager.h"
#include "orb/math/OrbRandom.h"
#include "orb/math/OrbRect.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "orb/system/frontEnds/BitmapLogFrontEnd.h"
#include "orb/system/frontEnds/CameraFrontEnd.h"
#include "orb/system/frontEnds/ConsoleFrontEnd.h"
#include "orb/system/frontEnds/DebuggerFrontEnd.h"
#include "orb/system/frontEnds/InputFrontEnd.h"
#include "orb/system/frontEnds/PluginFrontEnd.h"
#include "orb/system/frontEnds/SignalFrontEnd.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/system/OrbQuadTree.h"
#include "orb/system/OrbVersion.h"
#include "orb/util/OrbCollision.h"
#include "orb/util/OrbSharedObject.h"
#include "orb/system/frontEnds/VCRFrontEnd.h"
#include "orb/system/frontEnds/WatchFrontEnd.h"
#include "orb/system/scaleModes/RatioScaleMode.h"
#include "platform/app/Lib.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/RunningScript.h"
#include "runtime/ScriptStarts.h"

// POSIX leaves this declaration to the program; it hands the opener this process's environment.
extern char** environ;

// Class initialisation, in this order: the timing defaults, the version, the scale mode, the
// world bounds, the unbound engine save, the random generator, the swipes and the front ends.
// Making the camera front end makes its list every object's default cameras. The statics set
// later (by `init` and the camera front end) start empty.
bool OrbG::autoPause = true;
bool OrbG::fixedTimestep = true;
double OrbG::timeScale = 1.0;
double OrbG::animationTimeScale = 1.0;
int32_t OrbG::worldDivisions = 6;
rt::Ref<OrbCamera> OrbG::camera;
rt::Ref<OrbVersion> OrbG::VERSION = rt::make<OrbVersion>(5, 6, 1);
rt::Ref<OrbGame> OrbG::game;
int32_t OrbG::updateFramerate = 0;
int32_t OrbG::drawFramerate = 0;
rt::Value OrbG::renderMethod;
bool OrbG::renderBlit = false;
bool OrbG::renderTile = false;
double OrbG::elapsed = 0;
double OrbG::maxElapsed = 0.1;
int32_t OrbG::width = 0;
int32_t OrbG::height = 0;
rt::Ref<BaseScaleMode> OrbG::scaleMode = rt::make<RatioScaleMode>(false);
rt::Ref<OrbRect> OrbG::worldBounds = OrbRect::get();
rt::Ref<OrbSave> OrbG::save = rt::make<OrbSave>();
rt::Ref<OrbRandom> OrbG::random = rt::make<OrbRandom>();
rt::Ref<OrbMouse> OrbG::mouse;
rt::Ref<OrbTouchManager> OrbG::touches;
rt::Ref<rt::Array> OrbG::swipes = rt::make<rt::Array>();
rt::Ref<OrbKeyboard> OrbG::keys;
rt::Ref<OrbGamepadManager> OrbG::gamepads;
rt::Ref<InputFrontEnd> OrbG::inputs = rt::make<InputFrontEnd>();
rt::Ref<ConsoleFrontEnd> OrbG::console = rt::make<ConsoleFrontEnd>();
rt::Ref<LogFrontEnd> OrbG::log = rt::make<LogFrontEnd>();
rt::Ref<BitmapLogFrontEnd> OrbG::bitmapLog = rt::make<BitmapLogFrontEnd>();
rt::Ref<WatchFrontEnd> OrbG::watch = rt::make<WatchFrontEnd>();
rt::Ref<DebuggerFrontEnd> OrbG::debugger = rt::make<DebuggerFrontEnd>();
rt::Ref<VCRFrontEnd> OrbG::vcr;
rt::Ref<BitmapFrontEnd> OrbG::bitmap = rt::make<BitmapFrontEnd>();
rt::Ref<CameraFrontEnd> OrbG::cameras = rt::make<CameraFrontEnd>();
rt::Ref<PluginFrontEnd> OrbG::plugins;
int32_t OrbG::initialWidth = 0;
int32_t OrbG::initialHeight = 0;
rt::Ref<SoundFrontEnd> OrbG::sound;
rt::Ref<SignalFrontEnd> OrbG::signals = rt::make<SignalFrontEnd>();

namespace {
// Starts the desktop's URL handler with the URL as a separate argument: no shell ever parses it.
// An opener a script starts counts against the scripts' bound on threads until it is reaped, so
// that a script opening URLs in a loop is refused rather than filling the process with threads.
void openWithSystem(const std::string& url, const std::string&) {
    // Taken before the spawn, so that a refusal comes before any process exists.
    auto started = std::make_unique<rt::ScriptStarts::Share>();
    started->take(rt::ScriptStarts::threads);
    std::string program = "xdg-open";
    // The list has to end in a null pointer. The cast only fits the signature: posix_spawnp does
    // not write to the arguments.
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // posix_spawnp searches the PATH and returns an error number, 0 meaning success. On failure
    // there is no child to reap, and leaving here gives the share back.
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return;
    // The opener is reaped in the background, so it neither blocks the frame nor stays a zombie;
    // without a thread for it, here.
    try {
        // The share moves into the thread, so the opener stays counted until waitpid returns.
        std::thread([pid, started = std::move(started)] { waitpid(pid, nullptr, 0); }).detach();
    } catch (const std::system_error&) {
        waitpid(pid, nullptr, 0);
    }
}


// A game side (either sign) no longer than the largest square bitmap's. A longer one cannot be
// drawn, and the sizes the game makes from it (its cameras', its menus' positions) would leave
// the integer range.
bool drawableSide(int32_t side) { return std::abs(int64_t(side)) <= platform::BitmapData::kSquareSide; }

// The application's window, else the one that holds the current drawing context.
SDL_Window* window() { return platform::Lib::window() ? platform::Lib::window() : SDL_GL_GetCurrentWindow(); }
}  // namespace

// openURL goes through this function, so the host can put another opener in place of the system's.
// It is not registered for scripts below.
std::function<void(const std::string&, const std::string&)> OrbG::urlOpener = openWithSystem;

// The order matters: the game is stored first because later steps dereference it, and both checks
// come before the first change, so a refused call leaves the old values.
void OrbG::init(OrbGame* gameObject, int32_t w, int32_t h) {
    // Without a game (a call by name with none) nothing changes: OrbG would be left with none.
    if (!gameObject) rt::throwNullReference();
    // Checked before std::abs below, which would overflow for the lowest 32-bit integer;
    // drawableSide widens to 64 bits for that reason.
    if (!drawableSide(w) || !drawableSide(h)) throw rt::Error(rt::Value("Invalid game size."));
    game = rt::Ref<OrbGame>(gameObject);
    width = std::abs(w);
    height = std::abs(h);
    // Has to come before the next line, which copies renderBlit into the objects' default.
    initRenderMethod();
    OrbObject::defaultPixelPerfectPosition = renderBlit;
    initialWidth = width;
    initialHeight = height;
    // Measures only if the root is already on a stage, as the stage's size is what it needs.
    if (platform::Sprite* root = platform::Lib::current(); root && root->stage())
        scaleMode->onMeasure(root->stage()->stageWidth(), root->stage()->stageHeight());
    keys = inputs->add(rt::make<OrbKeyboard>());
    set_mouse(inputs->add(rt::make<OrbMouse>(rt::deref(game)._inputContainer)));
    touches = inputs->add(rt::make<OrbTouchManager>());
    gamepads = inputs->add(rt::make<OrbGamepadManager>());
    initSave();
    plugins = rt::make<PluginFrontEnd>();
    vcr = rt::make<VCRFrontEnd>();
    sound = rt::make<SoundFrontEnd>();
}

void OrbG::initRenderMethod() {
    // Batched tiles need a hardware context; without one every camera blits into its buffer.
    const std::string type = platform::Lib::contextType();
    // Only these three type names select tiles; any other string, an empty one included, selects
    // blitting.
    const bool tiles = type == "opengl" || type == "opengles" || type == "webgl";
    const OrbRenderMethod method = tiles ? OrbRenderMethod::DRAW_TILES : OrbRenderMethod::BLITTING;
    // Kept as the reflected enum value, looked up by number, so that scripts can compare it.
    renderMethod = rt::Value(reflectEnum(static_cast<OrbRenderMethod*>(nullptr))->value(static_cast<int>(method)));
    // Exactly one of the two flags is true after this; the cameras branch on them.
    renderBlit = method == OrbRenderMethod::BLITTING;
    renderTile = method == OrbRenderMethod::DRAW_TILES;
}

void OrbG::initSave() {
    // A save that was bound before init stays as it is.
    if (save->get_isBound()) return;
    save->bind(OrbSave::validate(OrbSharedObject::metaEntry("file")));
    // Only an empty save takes over data from the one named "orb", so existing entries are not
    // mixed with it.
    if (save->isEmpty()) save->mergeDataFrom("orb", rt::Value(), false, false);
}

// Puts the timing settings back to the values they have at class initialisation and resets the
// shared helpers. It needs init to have run, since `sound` is made there and dereferenced here.
// The frame rates, the scale mode and the state are left alone.
void OrbG::reset() {
    random->resetInitialSeed();
    bitmap->reset();
    inputs->reset();
    rt::deref(sound).destroy(true);
    autoPause = true;
    fixedTimestep = true;
    timeScale = 1.0;
    animationTimeScale = 1.0;
    elapsed = 0;
    maxElapsed = 0.1;
    // Ten pixels beyond the game on each side: a 640 by 480 game gets 660 by 500 from (-10, -10).
    // This, not init, gives the world its area.
    worldBounds->set(-10, -10, width + 20, height + 20);
    worldDivisions = 6;
}

// Raising both rates without a warning means setting this one first; lowering both means setting
// the draw rate first. For example, going from 60 to 120, the draw rate of 120 would otherwise
// exceed an update rate still at 60.
int32_t OrbG::set_updateFramerate(int32_t value) {
    if (value < drawFramerate)
        log->warn(rt::Value(std::string("OrbG.framerate: the game's framerate shouldn't be smaller than the flash framerate,") +
                            " since it can stop your game from updating."));
    // A rate of 0 would make the step infinitely long and freeze the game: keep the last step.
    if (value == 0) {
        log->warn(rt::Value(std::string("OrbG.updateFramerate: an update framerate of 0 is ignored; the step length stays as it was.")));
        // The caller gets the value it passed, though the field keeps its old rate.
        return value;
    }
    // Dereferenced before anything is stored, so a call without a game leaves the rate unchanged.
    OrbGame& g = rt::deref(game);
    updateFramerate = value;
    // 60 updates a second give a step of about 16.67 ms.
    g._stepMS = std::abs(1000.0 / value);
    g._stepSeconds = g._stepMS / 1000;
    // The limit is kept at one step or more. Here it can only grow; set_drawFramerate computes it
    // afresh.
    if (g._stepMS > g._maxAccumulation) g._maxAccumulation = g._stepMS;
    return value;
}

int32_t OrbG::set_drawFramerate(int32_t value) {
    if (value > updateFramerate)
        log->warn(rt::Value(std::string("OrbG.drawFramerate: the update framerate shouldn't be smaller than the draw framerate,") +
                            " since it can stop your game from updating."));
    OrbGame& g = rt::deref(game);
    drawFramerate = std::abs(value);
    // Without a stage only the field and the limit change.
    if (g.stage()) g.stage()->setFrameRate(drawFramerate);
    // Just under two drawn frames: at 60 it is about 32.33 ms. With 10 updates a second the step
    // is 100 ms, so the next line raises the limit to 100.
    g._maxAccumulation = 2000.0 / drawFramerate - 1;
    if (g._stepMS > g._maxAccumulation) g._maxAccumulation = g._stepMS;
    return value;
}

rt::Ref<BaseScaleMode> OrbG::set_scaleMode(rt::Ref<BaseScaleMode> value) {
    // Every resize of the window measures through it: without one the next would fail.
    if (!value) rt::throwNullReference();
    scaleMode = value;
    // Lets the new mode take effect on the current window. Before init there is no game to resize,
    // and init does its own measuring.
    if (game) game->onResize();
    return value;
}

rt::Ref<OrbMouse> OrbG::set_mouse(rt::Ref<OrbMouse> value) {
    // The mouse in use given again stays as it is, not destroyed.
    if (value == mouse) return mouse;
    if (!mouse) return mouse = inputs->add(std::move(value));
    // If the front end does not make the exchange, the old mouse stays in use and the new one is
    // not stored.
    if (!inputs->replace(mouse, value)) return mouse;
    // The new mouse is in place before the old one is destroyed, so `mouse` does not point at a
    // destroyed device meanwhile.
    rt::Ref<OrbMouse> old = std::exchange(mouse, std::move(value));
    old->destroy();
    return mouse;
}

// Asks the current state to play its outro and leaves the next state with the game once that
// reports back. The exchange itself is not done here, and if the outro does not call back, no next
// state is set.
void OrbG::switchState(const NextState& nextState) {
    rt::Ref<OrbState> stateOnCall = rt::deref(game)._state;
    // Only a ready-made state is put to the current state's switchTo here; a refusal leaves before
    // anything has changed.
    if (nextState.isInstance() && !canSwitchTo(nextState)) return;
    // The state is to be left: what scripts changed of the globals is done with.
    rt::deref(OrbGame::running()).giveBackScriptChanges();
    // Noted now because the outro may finish later, when another script or none is running.
    const rt::ScriptHost* asking = rt::RunningScript::currentHost();
    const rt::ScriptHost::Life askedBy = asking ? asking->life() : nullptr;
    // The captures are copies, as the callback can outlive this call.
    auto onOutroComplete = rt::makeFunction("onOutroComplete", 0, [stateOnCall, nextState, askedBy](std::span<const rt::Value>) {
        // Guards against a late or repeated callback: if another state has taken over since the
        // call, the request no longer applies.
        if (game->_state == stateOnCall) {
            game->_nextState = nextState;
            game->_switchAskedBy = askedBy;
        } else log->warn(rt::Value("`onOutroComplete` was called after the state was switched. This will be ignored"));
        return rt::Value();
    });
    rt::deref(stateOnCall).startOutro(rt::Value(onOutroComplete));
}

// Puts the question to the current state, so it needs both a game and a state.
bool OrbG::canSwitchTo(const NextState& nextState) { return rt::deref(rt::deref(game)._state).switchTo(nextState); }

// Switches to a fresh copy of the current state, through the same outro as any other switch. A
// state without a recorded constructor cannot be made again, so that case is logged and dropped.
void OrbG::resetState() {
    if (!rt::deref(game)._state || game->_state->_constructor.isNull()) {
        log->error(rt::Value("OrbG.resetState was called while switching states"));
        return;
    }
    // A recorded maker can simply be used again. If an instance was recorded, a new object of the
    // state's class is built instead, without arguments, so that class has to allow it.
    if (!game->_state->_constructor.isInstance()) switchState(game->_state->_constructor);
    else switchState(NextState(game->_state->classInfo()->construct({})));
}

// Only raises a flag and notes which script asked, or null when none did; nothing is reset during
// the call.
void OrbG::resetGame() {
    rt::deref(game)._resetGame = true;
    const rt::ScriptHost* asking = rt::RunningScript::currentHost();
    game->_resetAskedBy = asking ? asking->life() : nullptr;
}

std::string OrbG::normalizeURL(const std::string& url) {
    // A scheme: any character but a line break, then word characters up to a colon.
    if (url.empty() || url[0] == '\n' || url[0] == '\r') return "https://" + url;
    // Starts at 1 because the first character may be anything. The cast to unsigned char matters:
    // isalnum is undefined for negative values, which bytes above 127 can be.
    size_t end = 1;
    while (end < url.size() && (std::isalnum(static_cast<unsigned char>(url[end])) || url[end] == '_')) ++end;
    // At least one word character must stand before the colon besides the first one: "mailto:x"
    // stops at 6 and is kept, while "a:b" stops at 1 and gets the https prefix, as does "page/x",
    // which stops at a slash.
    const bool scheme = end > 1 && end < url.size() && url[end] == ':';
    return scheme ? url : "https://" + url;
}

bool OrbG::pixelPerfectOverlap(const rt::Ref<OrbSprite>& sprite1, const rt::Ref<OrbSprite>& sprite2,
                               int32_t alphaTolerance, const rt::Ref<OrbCamera>& camera) {
    return OrbCollision::pixelPerfectCheck(sprite1, sprite2, alphaTolerance, camera);
}

// The target is handed on for openers that use it; openWithSystem ignores it.
void OrbG::openURL(const std::string& url, const std::string& target) { urlOpener(normalizeURL(url), target); }

// Feeds the size to the scale mode only; the window keeps its own size.
void OrbG::resizeGame(int32_t w, int32_t h) { scaleMode->onMeasure(w, h); }

void OrbG::resizeWindow(int32_t w, int32_t h) {
    if (SDL_Window* win = window()) SDL_SetWindowSize(win, w, h);
}

bool OrbG::get_fullscreen() {
    SDL_Window* win = window();
    // SDL's desktop fullscreen flag contains this bit, so both kinds of fullscreen are noticed.
    return win && (SDL_GetWindowFlags(win) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool OrbG::set_fullscreen(bool value) {
    // The desktop kind keeps the display's current mode instead of changing its resolution.
    if (SDL_Window* win = window()) SDL_SetWindowFullscreen(win, value ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Returns what was asked for, even without a window; get_fullscreen tells the actual state.
    return value;
}

platform::DisplayObject* OrbG::addChildBelowMouse(platform::DisplayObject* child, int32_t indexModifier) {
    const int32_t below = rt::deref(game).getChildIndex(game->_inputContainer.get());
    // Inserting at the input container's own index pushes the container up by one: at index 3 the
    // child takes 3 and the container moves to 4. The modifier shifts from there, and the clamp
    // keeps the index valid, numChildren meaning the top.
    const int32_t index = std::clamp(below + indexModifier, 0, game->numChildren());
    game->addChildAt(rt::Ref<platform::DisplayObject>(child), index);
    return child;
}

platform::DisplayObject* OrbG::removeChild(platform::DisplayObject* child) {
    // Only a direct child of the game is removed; null or a child held elsewhere is returned
    // untouched.
    if (child && child->parent() == game.get()) game->removeChild(child);
    return child;
}

// Null until there is a root sprite and it is on a stage.
platform::Stage* OrbG::get_stage() {
    platform::Sprite* root = platform::Lib::current();
    return root ? root->stage() : nullptr;
}

rt::Ref<OrbState> OrbG::get_state() { return game ? game->_state : nullptr; }

// Builds a quad tree for one pass over the world bounds and reports whether it found an overlap.
// Without a first object the whole current state is tested.
bool OrbG::overlap(OrbBasic* objectOrGroup1, OrbBasic* objectOrGroup2, const rt::Value& notifyCallback,
                   const rt::Value& processCallback) {
    rt::Ref<OrbBasic> first(objectOrGroup1);
    if (!first) first = get_state();
    // Makes overlap(a, a) the same as overlap(a, null), so the tree is not loaded with one object
    // as two separate sides.
    if (objectOrGroup2 == first.get()) objectOrGroup2 = nullptr;
    // A static of the tree class, so it is set anew before each tree is made.
    OrbQuadTree::divisions = worldDivisions;
    const OrbRect& bounds = rt::deref(worldBounds);
    rt::Ref<OrbQuadTree> tree = OrbQuadTree::recycle(bounds.x, bounds.y, bounds.width, bounds.height);
    tree->load(first.get(), objectOrGroup2, notifyCallback, processCallback);
    // Kept in a local because the tree is given up before the return.
    const bool result = tree->execute();
    tree->destroy();
    return result;
}

// An overlap pass with OrbObject::separate as the process callback, so its result for a pair is
// what the tree gets back. The notify callback is passed on unchanged.
bool OrbG::collide(OrbBasic* objectOrGroup1, OrbBasic* objectOrGroup2, const rt::Value& notifyCallback) {
    // Made once: collisions run every frame.
    static const rt::Value separate(rt::makeFunction("separate", 2, [](std::span<const rt::Value> args) {
        const rt::Args a(args);
        return rt::Value(OrbObject::separate(a.object<OrbObject>(0), a.object<OrbObject>(1)));
    }));
    return overlap(objectOrGroup1, objectOrGroup2, notifyCallback, separate);
}

// The names carry no numbers, so their order has to match the enum's: initRenderMethod looks the
// value up by its number.
RT_ENUM(OrbRenderMethod, "orb.OrbRenderMethod", "DRAW_TILES", "BLITTING");

// Decides what scripts can reach and how. Plain fields are bound directly to the statics, while
// properties with a setter run that setter on a write, which keeps its checks and side effects.
// Values in braces are the defaults for the last parameters.
RT_REFLECT(OrbG, "orb.OrbG", rt::Object) {
    r.staticField("autoPause", &OrbG::autoPause);
    r.staticField("fixedTimestep", &OrbG::fixedTimestep);
    r.staticField("timeScale", &OrbG::timeScale);
    r.staticField("animationTimeScale", &OrbG::animationTimeScale);
    r.staticField("worldDivisions", &OrbG::worldDivisions);
    r.staticField("camera", &OrbG::camera);
    r.staticField("VERSION", &OrbG::VERSION);
    r.staticField("game", &OrbG::game);
    // The null getter means reads go to the field; writes pass through the setter, so the step
    // length follows the rate. The draw rate, scale mode and mouse work alike.
    r.staticProperty("updateFramerate", &OrbG::updateFramerate, nullptr, &OrbG::set_updateFramerate);
    r.staticProperty("drawFramerate", &OrbG::drawFramerate, nullptr, &OrbG::set_drawFramerate);
    r.staticField("renderMethod", &OrbG::renderMethod);
    r.staticField("renderBlit", &OrbG::renderBlit);
    r.staticField("renderTile", &OrbG::renderTile);
    r.staticField("elapsed", &OrbG::elapsed);
    r.staticField("maxElapsed", &OrbG::maxElapsed);
    r.staticField("width", &OrbG::width);
    r.staticField("height", &OrbG::height);
    r.staticProperty("scaleMode", &OrbG::scaleMode, nullptr, &OrbG::set_scaleMode);
    r.staticField("worldBounds", &OrbG::worldBounds);
    // The player's save is the game's: a script cannot put another in its place.
    r.readOnlyStaticField("save", &OrbG::save);
    r.staticField("random", &OrbG::random);
    r.staticProperty("mouse", &OrbG::mouse, nullptr, &OrbG::set_mouse);
    r.staticField("touches", &OrbG::touches);
    r.staticField("swipes", &OrbG::swipes);
    r.staticField("keys", &OrbG::keys);
    r.staticField("gamepads", &OrbG::gamepads);
    r.staticField("inputs", &OrbG::inputs);
    r.staticField("console", &OrbG::console);
    r.staticField("log", &OrbG::log);
    r.staticField("bitmapLog", &OrbG::bitmapLog);
    r.staticField("watch", &OrbG::watch);
    r.staticField("debugger", &OrbG::debugger);
    r.staticField("vcr", &OrbG::vcr);
    r.staticField("bitmap", &OrbG::bitmap);
    r.staticField("cameras", &OrbG::cameras);
    r.staticField("plugins", &OrbG::plugins);
    r.staticField("initialWidth", &OrbG::initialWidth);
    r.staticField("initialHeight", &OrbG::initialHeight);
    r.staticField("sound", &OrbG::sound);
    r.staticField("signals", &OrbG::signals);
    // Registered with a getter alone, like the two below, so there is no setter for a script to
    // call.
    r.staticProperty("stage", &OrbG::get_stage);
    r.staticProperty("state", &OrbG::get_state);
    r.staticProperty("onMobile", &OrbG::get_onMobile);
    r.staticMethod("init", &OrbG::init);
    r.staticMethod("reset", &OrbG::reset);
    r.staticMethod("switchState", &OrbG::switchState);
    r.staticMethod("canSwitchTo", &OrbG::canSwitchTo);
    r.staticMethod("resetState", &OrbG::resetState);
    r.staticMethod("resetGame", &OrbG::resetGame);
    r.staticMethod("addPostProcess", &OrbG::addPostProcess);
    r.staticMethod("removePostProcess", &OrbG::removePostProcess);
    r.staticMethod("overlap", &OrbG::overlap);
    r.staticMethod("collide", &OrbG::collide);
    // The defaults stand for the last two parameters: an alpha tolerance of 255 and no camera.
    r.staticMethod("pixelPerfectOverlap", &OrbG::pixelPerfectOverlap, {255, rt::Value()});
    r.staticMethod("openURL", &OrbG::openURL, {"_blank"});
    r.staticMethod("resizeGame", &OrbG::resizeGame);
    r.staticMethod("resizeWindow", &OrbG::resizeWindow);
    r.staticProperty("fullscreen", &OrbG::get_fullscreen, &OrbG::set_fullscreen);
    r.staticMethod("addChildBelowMouse", &OrbG::addChildBelowMouse, {0});
    r.staticMethod("removeChild", &OrbG::removeChild);
}
