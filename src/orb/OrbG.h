#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "orb/system/frontEnds/LogFrontEnd.h"
#include "orb/util/OrbSave.h"
#include "orb/util/typeLimit/NextState.h"

class BaseScaleMode;
class BitmapFrontEnd;
class BitmapLogFrontEnd;
class CameraFrontEnd;
class ConsoleFrontEnd;
class DebuggerFrontEnd;
class InputFrontEnd;
class OrbBasic;
class OrbCamera;
class OrbSprite;
class OrbGame;
class OrbGamepadManager;
class OrbKeyboard;
class OrbMouse;
class OrbTouchManager;
class OrbVersion;
class OrbRandom;
class OrbRect;
class OrbState;
class PluginFrontEnd;
class SignalFrontEnd;
class SoundFrontEnd;
class VCRFrontEnd;
class WatchFrontEnd;
namespace platform {
class DisplayObject;
class Stage;
}

// How the cameras draw: batched tiles on a hardware context, or blitting into bitmaps.
enum class OrbRenderMethod : uint8_t { DRAW_TILES, BLITTING };
RT_DECLARE_ENUM(OrbRenderMethod);

// The global access point: static members only, through which every part of the program reaches
// the running game object, the screen size, the frame timing and the engine's front ends.
class OrbG : public rt::Object {
    RT_CLASS(OrbG);

public:
    static bool autoPause;
    static bool fixedTimestep;
    static double timeScale;
    static double animationTimeScale;
    static int32_t worldDivisions;
    static rt::Ref<OrbCamera> camera;
    static rt::Ref<OrbVersion> VERSION;
    static rt::Ref<OrbGame> game;
    static int32_t updateFramerate;
    static int32_t drawFramerate;
    static rt::Value renderMethod;
    static bool renderBlit;
    static bool renderTile;
    static double elapsed;
    static double maxElapsed;
    static int32_t width;
    static int32_t height;
    static rt::Ref<BaseScaleMode> scaleMode;
    static rt::Ref<OrbRect> worldBounds;
    // The engine save slot; bound at start-up.
    static rt::Ref<OrbSave> save;
    static rt::Ref<OrbRandom> random;
    static rt::Ref<OrbMouse> mouse;
    static rt::Ref<OrbTouchManager> touches;
    static rt::Ref<rt::Array> swipes;
    static rt::Ref<OrbKeyboard> keys;
    static rt::Ref<OrbGamepadManager> gamepads;
    static rt::Ref<InputFrontEnd> inputs;
    static rt::Ref<ConsoleFrontEnd> console;
    static rt::Ref<LogFrontEnd> log;
    static rt::Ref<BitmapLogFrontEnd> bitmapLog;
    static rt::Ref<WatchFrontEnd> watch;
    static rt::Ref<DebuggerFrontEnd> debugger;
    static rt::Ref<VCRFrontEnd> vcr;
    static rt::Ref<BitmapFrontEnd> bitmap;
    static rt::Ref<CameraFrontEnd> cameras;
    static rt::Ref<PluginFrontEnd> plugins;
    static int32_t initialWidth;
    static int32_t initialHeight;
    static rt::Ref<SoundFrontEnd> sound;
    static rt::Ref<SignalFrontEnd> signals;

    // Opens a URL in the system's browser; replaceable so tests can watch what would be opened.
    // The default runs `xdg-open` with the URL as its one argument, without a shell.
    static std::function<void(const std::string& url, const std::string& target)> urlOpener;

    // Called once by the game object's constructor.
    static void init(OrbGame* game, int32_t width, int32_t height);
    // Back to the default timing values, world bounds and divisions; empties the graphics cache,
    // releases the inputs and destroys every sound.
    static void reset();
    static void initRenderMethod();
    // Binds the engine save to the program's file name unless it is bound already; an empty save
    // takes the data of the save named "orb".
    static void initSave();

    static int32_t set_updateFramerate(int32_t value);
    static int32_t set_drawFramerate(int32_t value);
    static rt::Ref<BaseScaleMode> set_scaleMode(rt::Ref<BaseScaleMode> value);
    // Puts the new mouse in the old one's place among the inputs and destroys the old one; keeps
    // the old one when the inputs do not list it. The mouse in use afterwards.
    static rt::Ref<OrbMouse> set_mouse(rt::Ref<OrbMouse> value);

    // Requests a switch; the game object performs it at the start of its next update.
    static void switchState(const NextState& nextState);
    static bool canSwitchTo(const NextState& nextState);
    static void resetState();
    static void resetGame();
    // Whether any object of the first set (the current state when null) overlaps one of the
    // second (the first set against itself when null or the same), by the boxes swept this step,
    // over a quad tree of `worldBounds`. Each pair goes to `processCallback`, which may veto it,
    // then to `notifyCallback`.
    static bool overlap(OrbBasic* objectOrGroup1 = nullptr, OrbBasic* objectOrGroup2 = nullptr,
                        const rt::Value& notifyCallback = {}, const rt::Value& processCallback = {});
    // `overlap` that separates each overlapping pair (OrbObject.separate).
    static bool collide(OrbBasic* objectOrGroup1 = nullptr, OrbBasic* objectOrGroup2 = nullptr,
                        const rt::Value& notifyCallback = {});
    // Whether the two sprites' visible pixels overlap on the camera (OrbCollision.pixelPerfectCheck).
    static bool pixelPerfectOverlap(const rt::Ref<OrbSprite>& sprite1, const rt::Ref<OrbSprite>& sprite2,
                                    int32_t alphaTolerance = 255, const rt::Ref<OrbCamera>& camera = nullptr);
    static void openURL(const std::string& url, const std::string& target = "_blank");
    // Post processing is not part of this engine: the object is handed back untouched and the
    // game is left as it is.
    static rt::Value addPostProcess(const rt::Value& postProcess) { return postProcess; }
    static void removePostProcess(const rt::Value&) {}
    static void resizeGame(int32_t width, int32_t height);
    static void resizeWindow(int32_t width, int32_t height);
    static bool get_fullscreen();
    static bool set_fullscreen(bool value);
    // Inserts the child among the game's display children just below the mouse cursor, moved by
    // the index modifier (clamped to the children).
    static platform::DisplayObject* addChildBelowMouse(platform::DisplayObject* child, int32_t indexModifier = 0);
    // Removes the child when it is one of the game's; returns it either way.
    static platform::DisplayObject* removeChild(platform::DisplayObject* child);
    static platform::Stage* get_stage();
    static rt::Ref<OrbState> get_state();
    static bool get_onMobile() { return false; }
    // The URL as it is opened: with "https://" in front unless it starts with a scheme.
    static std::string normalizeURL(const std::string& url);
};
