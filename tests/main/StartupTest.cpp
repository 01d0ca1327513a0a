/*
 * Starts the whole game inside a temporary folder and checks what stands after a few frames, after
 * a restart and after the window closes. A test first sets preferences or files, makes a window
 * with manualWindow, calls start, inspects the static game state and ends with stop. OrbG,
 * ClientPrefs::data, Main::fpsVar and the working directory are shared by the process, so what one
 * test leaves there reaches the next. A preference that matters to startup must be set before
 * start.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "../orb/GameTeardown.h"
#include "../orb/ManualWindow.h"
#include "backend/Achievements.h"
#include "backend/ClientPrefs.h"
#include "backend/Controls.h"
#include "backend/DiscordClient.h"
#include "main/Main.h"
#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/system/frontEnds/SignalFrontEnd.h"
#include "orb/util/OrbSignal2.h"
#include "runtime/Error.h"
#include "orb/util/OrbSave.h"
#include "orb/util/OrbSharedObject.h"
#include "platform/app/Lib.h"
#include "runtime/ClassInfo.h"
#include "runtime/Record.h"
#include "states/TitleState.h"
#include "states/editors/content/WindowClose.h"

namespace {

namespace fs = std::filesystem;

class Startup : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folder;
        // remove_all then clears what an earlier process with the same id may have left.
        folder = fs::temp_directory_path() / ("grooba-startup-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        previous = fs::current_path();
        fs::current_path(folder);
        ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
        // Stands in for the program's metadata. The save path is built from these two entries, as
        // the get_path check further down shows.
        OrbSharedObject::metaEntry = [](const std::string& key) -> std::string {
            return key == "company" ? "Korvanelith" : key == "file" ? "MYTHSOFMURROWMERE" : "";
        };
        // No presence client: the tests have no chat client to talk to.
        ClientPrefs::data->discordRPC = false;
    }
    void TearDown() override {
        // The working directory is left before it is deleted; otherwise the next SetUp would ask
        // for a current path that no longer exists.
        fs::current_path(previous);
        fs::remove_all(folder);
    }

    // Starts the game as the program does and runs a few frames.
    Main& start(platform::Application& app) {
        // main puts the root object on the current stage root as its first child. The cast below
        // is unchecked and relies on that position.
        Main::main();
        for (int i = 0; i < 3; ++i) app.runFrame();
        return *static_cast<Main*>(platform::Lib::current()->getChildAt(0));
    }
    void stop(platform::Application& app) {
        // The save is closed while the game still stands, then the game is ended and the stage
        // emptied.
        OrbG::save->close();
        endGame();
        while (app.root().numChildren() > 0) app.root().removeChildAt(0);
        // The overlay pointer is static and would otherwise carry the old overlay into the next
        // start.
        Main::fpsVar = nullptr;
    }

    fs::path folder, previous;
};

TEST_F(Startup, RootObjectStartsTheTitleWithOverlayAndBoundSave) {
    auto app = manualWindow(1280, 720);
    // Set before start so that the overlay comes up hidden, and turned on again afterwards because
    // the preferences outlive the test.
    ClientPrefs::data->showFPS = false;
    Main& main = start(*app);
    EXPECT_FALSE(Main::fpsVar->visible);
    ClientPrefs::data->showFPS = true;
    ASSERT_EQ(main.numChildren(), 2);
    EXPECT_NE(dynamic_cast<OrbGame*>(main.getChildAt(0)), nullptr);
    EXPECT_EQ(main.getChildAt(1), Main::fpsVar.get());
    EXPECT_EQ(Main::fpsVar->x, 10);
    EXPECT_EQ(Main::fpsVar->y, 3);
    EXPECT_NE(dynamic_cast<TitleState*>(OrbG::get_state().get()), nullptr);
    EXPECT_EQ(OrbG::game->focusLostFramerate, 60);
    EXPECT_EQ(OrbG::keys->preventDefaultKeys->items.at(0).toInt(), 9);
    EXPECT_EQ(rt::getField(rt::Value(Main::staticClass()), "game").asRecord()->get("width").toInt(), 1280);
    ASSERT_TRUE(Controls::instance);
    EXPECT_EQ(Controls::instance->keyboardBinds, ClientPrefs::keyBinds);
    ASSERT_TRUE(ClientPrefs::defaultKeys);
    EXPECT_EQ(ClientPrefs::defaultKeys->get("accept").toString(), "[32,13]");
    EXPECT_EQ(Achievements::_originalLength, 9);
    EXPECT_FALSE(DiscordClient::isInitialized);

    EXPECT_EQ(OrbG::save->get_name().toString(), "grooba");
    EXPECT_EQ(OrbG::save->get_path().toString(), "Korvanelith/MYTHSOFMURROWMERE");
    // The 7 has to survive stop, the end of the first application and a second start, where the
    // newly bound save is read again.
    OrbG::save->get_data().asRecord()->set("volume", 7);
    stop(*app);

    app.reset();

    auto restarted = manualWindow(1280, 720);
    start(*restarted);
    EXPECT_EQ(OrbG::save->get_data().asRecord()->get("volume").toInt(), 7);
    stop(*restarted);
}

// The root listens to the game's resizes; scripts reach its cache reset, and a second root made by
// name while the game runs is refused rather than starting a second game.
TEST_F(Startup, TheRootListensToResizesAndIsNotMadeTwice) {
    auto app = manualWindow(1280, 720);
    start(*app);
    ASSERT_TRUE(OrbG::signals->gameResized->handlers);
    EXPECT_GE(OrbG::signals->gameResized->handlers->length(), 1);
    // Neither this dispatch nor the cache reset by name has an expectation after it; the test
    // fails here if one of them throws.
    OrbG::signals->gameResized->dispatch2(rt::Value(640), rt::Value(360));
    rt::callMethod(rt::Value(Main::staticClass()), "resetSpriteCache", std::array{rt::Value()});
    const rt::ClassInfo* document = rt::ClassInfo::byName("DocumentClass");
    ASSERT_TRUE(document);
    EXPECT_THROW(document->construct(std::array{rt::Value(rt::Ref<platform::Sprite>(platform::Lib::current()))}),
                 rt::Error);
    // Still one child: the refused root left nothing behind on the stage.
    EXPECT_EQ(platform::Lib::current()->numChildren(), 1);
    stop(*app);
}

TEST_F(Startup, ThePresenceClientStartsWithTheSettingAndStopsWhenTheWindowCloses) {
    // Overrides the false that SetUp stores, and has to come before start.
    ClientPrefs::data->discordRPC = true;
    auto app = manualWindow(1280, 720);
    start(*app);
    EXPECT_TRUE(DiscordClient::isInitialized);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // The quit event is taken from the queue in this frame, which returns false to end the loop.
    // The presence client must already be down at that point, before stop runs.
    EXPECT_FALSE(app->runFrame());
    EXPECT_FALSE(DiscordClient::isInitialized);
    stop(*app);
}

// Backups the last run's window close wrote are named over the first screen of the next start,
// once.
TEST_F(Startup, TheBackupsALastCloseWroteAreNamedOnTheNextStart) {
    fs::create_directories("backups");
    // The unnamed stream closes at the end of this statement, so the note is complete on disk
    // before the game starts.
    std::ofstream(windowclose::NOTE) << "backups/chart_2024-05-01_13-45-07.bkp\n";
    auto app = manualWindow(1280, 720);
    start(*app);
    auto* first = dynamic_cast<MusicBeatState*>(OrbG::get_state().get());
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->failureShown.find("backups/chart_2024-05-01_13-45-07.bkp"), std::string::npos) << first->failureShown;
    // The note is deleted once it has been read, which keeps a later start from naming the same
    // backups again.
    EXPECT_FALSE(fs::exists(windowclose::NOTE));
    stop(*app);
}

}  // namespace
