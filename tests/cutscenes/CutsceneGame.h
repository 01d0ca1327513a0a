#pragma once

// A running game whose current state is an empty play state (no chart), with the accept action
// bound to Enter.

#include "../backend/BeatGame.h"
#include "backend/Controls.h"
#include "runtime/Function.h"
#include "states/PlayState.h"

class CutsceneGame : public BeatGame {
protected:
    static constexpr int32_t kAccept = 13;

    void SetUp() override {
        BeatGame::SetUp();
        previousControls = Controls::instance;
        Controls::instance = rt::make<Controls>();
        Controls::instance->keyboardBinds = rt::make<rt::StringMap>();
        Controls::instance->keyboardBinds->set("accept",
                                               rt::make<rt::Array>(std::initializer_list<rt::Value>{kAccept}));
        song = enter(rt::make<PlayState>());
        PlayState::instance = song.get();
    }
    void TearDown() override {
        song = nullptr;
        BeatGame::TearDown();
        Controls::instance = previousControls;
    }

    // A function without arguments that appends `what` to `log`.
    static rt::Value logger(std::vector<std::string>& log, const std::string& what) {
        return rt::Value(rt::makeFunction(what, 0, [&log, what](std::span<const rt::Value>) {
            log.push_back(what);
            return rt::Value();
        }));
    }

    rt::Ref<PlayState> song;
    rt::Ref<Controls> previousControls;
};
