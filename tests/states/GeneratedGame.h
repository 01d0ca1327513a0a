#pragma once

// A running game of 1280 × 720 game pixels on the content the build generated: the working folder
// holds only a link "assets" to it (no mods), the asset store knows it from the build's manifest,
// the music plays without a device on the application's manual clock, which every frame advances
// by its 17 ms, and every line the game traces is kept, so that a test can pick out the reports of
// missing files.

#include <filesystem>
#include <thread>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "../backend/BeatGame.h"
#include "../orb/SilentAudio.h"
#include "GameProgress.h"
#include "backend/Controls.h"
#include "backend/Paths.h"
#include "orb/system/debug/log/LogStyle.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "platform/app/ManualClock.h"
#include "platform/media/SoundMixer.h"
#include "platform/media/Video.h"
#include "states/LoadingState.h"
#include "states/StoryMenuState.h"
#include "states/TitleState.h"

class GeneratedGame : public BeatGame {
public:
    void SetUp() override {
        useSilentAudio();
        platform::AudioDevice::close();
        gameWidth = 1280;
        gameHeight = 720;
        BeatGame::SetUp();
        std::filesystem::create_directory_symlink(std::filesystem::path(BUILD_OUTPUT_DIR) / "assets", "assets");
        // As at start-up: the default library knows the built-in files.
        platform::Assets::registerLibrary(
            "default", platform::AssetLibrary::fromManifest(std::string(BUILD_OUTPUT_DIR) + "/manifest/default.json"));
        clearCaches();
        LogStyle::WARNING->throwException = false;
        TitleState::initialized = true;
        previousControls = Controls::instance;
        Controls::instance = rt::make<Controls>();
        resetGameProgress();
        LoadingState::_loaded();
    }
    void TearDown() override {
        LoadingState::_loaded();
        TitleState::initialized = false;
        resetGameProgress();
        BeatGame::TearDown();
        clearCaches();
        Controls::instance = previousControls;
    }

    static void clearCaches() {
        Paths::currentTrackedAssets = rt::make<rt::StringMap>();
        Paths::currentTrackedSounds = rt::make<rt::StringMap>();
        Paths::localTrackedAssets = rt::make<rt::Array>();
        if (OrbG::bitmap) OrbG::bitmap->reset();
    }

    // Frames of 1/60 s on the clock, with the application's per-frame work of the mixer and the
    // videos (whose pictures and ends reach the game there).
    void frames(int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            static_cast<platform::ManualClock&>(app->clock()).advance(17);
            step();
            platform::SoundMixer::update();
            platform::Video::update();
        }
    }
    // Steps until `done` holds; false when it did not within `limit` frames. The preloader's
    // threads work at the machine's pace, not the clock's: when the frames are spent while they
    // still prepare files, or after they were busy in those frames (they may have finished just
    // before the last one, too late for the game to see it), the game waits for them and then
    // has `limit` frames again; it gives up when the frames are spent with nothing prepared.
    bool framesUntil(const std::function<bool()>& done, int32_t limit = 1200) {
        bool preloaderWasBusy = false;
        for (int32_t i = 0; !done(); ++i) {
            preloaderWasBusy = preloaderWasBusy || preloading();
            if (i >= limit) {
                if (!preloaderWasBusy) return false;
                while (preloading()) std::this_thread::yield();
                preloaderWasBusy = false;
                i = 0;
            }
            frames(1);
        }
        return true;
    }
    // Files queued on the preloader's threads that they have not finished.
    static bool preloading() { return LoadingState::threadPool && LoadingState::get_loaded() < LoadingState::loadMax; }
    template <class S>
    S* current() {
        return dynamic_cast<S*>(game->_state.get());
    }
    // Steps until a state of class S is current and its fade-in has closed.
    template <class S>
    S* reach(int32_t limit = 1200) {
        return framesUntil([&] { return current<S>() && !game->_state->subState; }, limit) ? current<S>() : nullptr;
    }
    using BeatGame::enter;
    using BeatGame::game;
    // Makes the state current without a fade, once its fade-in has closed.
    template <class S>
    S* open(rt::Ref<S> state) {
        enter(state);
        return reach<S>();
    }
    void press(int32_t code) {
        keyDown(code);
        frames(1);
        keyUp(code);
        frames(1);
    }

    // The traced lines in which the asset layer or the preloader reports a file it did not find.
    std::vector<std::string> missingAssetReports() const {
        static const std::regex missing("not found|not decoded|removed invalid|fail on preloading|no such image",
                                        std::regex::icase);
        std::vector<std::string> found;
        for (const std::string& line : traces)
            if (std::regex_search(line, missing)) found.push_back(line);
        return found;
    }

private:
    rt::Ref<Controls> previousControls;
};
