#pragma once

#include <string>
#include <vector>

#include "debug/FPSCounter.h"
#include "platform/display/Sprite.h"
#include "platform/events/UncaughtErrorEvent.h"
#include "runtime/Record.h"
#include "runtime/Reflect.h"

// The program's root display object. Its constructor runs the game's start-up in a fixed
// order and adds the game object and the FPS overlay as its children; `onCrash` turns an error
// that escaped every frame or event callback into a crash dump under "crash/", a console
// report and an alert, and ends the program with exit code 1.
class Main : public platform::Sprite {
    RT_CLASS(Main);

public:
    Main();

    // The game object's arguments: width, height, skipSplash, startFullscreen, initialState,
    // framerate.
    static rt::Ref<rt::Record> game;
    static rt::Ref<FPSCounter> fpsVar;

    // Builds the root object and puts it on the display root, which starts the game.
    static void main();
    // Drops a sprite's render cache so the next frame rebuilds it at the new size.
    static void resetSpriteCache(const rt::Ref<platform::Sprite>& sprite);
    [[noreturn]] void onCrash(platform::UncaughtErrorEvent& event);

    // The dump file of a crash at this local time: "crash/VorpaEngine_<date>_<time>.txt".
    static std::string crashDumpPath();
    // The dump's text: the error's file positions, the error line and the credit line.
    static std::string crashReport(const rt::Value& error, const std::vector<rt::StackFrame>& stack);

private:
    // After every resize of the game: the filtered cameras' sprites and the game object.
    static void onGameResized();
};
