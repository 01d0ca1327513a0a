#pragma once

// Lets the next test make a game of its own: empties what the last game's OrbG.init filled and
// takes the cameras' sprites off the game before it goes.

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/OrbState.h"
#include "orb/input/gamepad/OrbGamepadManager.h"
#include "orb/input/keyboard/OrbKeyboard.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orb/input/touch/OrbTouchManager.h"
#include "orb/system/frontEnds/CameraFrontEnd.h"
#include "orb/system/frontEnds/InputFrontEnd.h"
#include "orb/system/frontEnds/PluginFrontEnd.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/tweens/OrbTweenManager.h"

inline void endGame() {
    // The current state and the plugins (the global tween and timer managers, emptied first) are
    // destroyed, as the game does when it leaves a state: that breaks the loops they are part of
    // (a state made from an instance is its own constructor; managers and their tweens and
    // timers hold each other).
    if (OrbG::game && OrbG::game->_state) OrbG::game->_state->destroy();
    OrbG::inputs->list->items.clear();
    if (OrbG::plugins) {
        for (const rt::Value& plugin : OrbG::plugins->list->items) {
            if (auto* tweens = plugin.as<OrbTweenManager>()) tweens->clear();
            if (auto* basic = plugin.as<OrbBasic>()) basic->destroy();
        }
        OrbG::plugins->list->items.clear();
    }
    if (OrbG::sound) OrbG::sound->destroy(true);
    for (const rt::Value& entry : OrbG::cameras->list->items)
        if (auto* camera = entry.as<OrbCamera>()) {
            if (camera->flashSprite && camera->flashSprite->parent())
                camera->flashSprite->parent()->removeChild(camera->flashSprite.get());
            camera->destroy();  // its draw stack links its items both ways
        }
    OrbG::cameras->list->items.clear();
    // The next game's default cameras must not start with this game's destroyed ones.
    if (OrbG::cameras->defaults) OrbG::cameras->defaults->items.clear();
    // A new camera takes its background colour from the default camera: the next game's first
    // one starts from black, not from whatever this game's last state painted its camera.
    OrbG::camera = nullptr;
    OrbG::keys = nullptr;
    OrbG::mouse = nullptr;
    OrbG::touches = nullptr;
    OrbG::gamepads = nullptr;
    OrbG::game = nullptr;
}
