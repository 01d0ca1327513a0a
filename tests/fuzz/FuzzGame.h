#pragma once

// The running game and the registered classes that the targets walking classes by name share.

#include <algorithm>
#include <vector>

#include "../orb/ManualWindow.h"
#include "orb/OrbGame.h"
#include "orb/OrbState.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Log.h"

namespace fuzz {

// Kept to the end of the process and never torn down: the engine's statics go in no fixed order
// with these at exit.
inline OrbGame& game() {
    static OrbGame* game = [] {
        rt::Log::trace() = rt::Value(rt::makeFunction("silent", 2, [](std::span<const rt::Value>) { return rt::Value(); }));
        static platform::Application* app = manualWindow(64, 48).release();
        OrbGame* made = rt::make<OrbGame>(64, 48, rt::Value(), 60, 60, true).detach();
        app->root().addChild(made);
        made->onEnterFrame();
        return made;
    }();
    return *game;
}

// A switch to a new state, as a frame makes it; one that fails on what a script left (a camera
// list set to null) is a script error.
inline void switchToNewState() {
    game()._nextState = NextState(rt::Value(rt::make<OrbState>()));
    try {
        game().switchState();
    } catch (const rt::Error&) {
    }
}

// Every registered class, by name.
inline const std::vector<rt::ClassInfo*>& classes() {
    static const std::vector<rt::ClassInfo*> sorted = [] {
        std::vector<rt::ClassInfo*> all = rt::ClassInfo::all();
        std::sort(all.begin(), all.end(), [](auto* a, auto* b) { return a->name() < b->name(); });
        return all;
    }();
    return sorted;
}

}  // namespace fuzz
