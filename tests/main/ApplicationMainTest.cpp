#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "../orb/ManualWindow.h"
#include "main/ApplicationMain.h"
#include "platform/app/Lib.h"
#include "quorvex/rune/Rune.h"
#include "quorvex/rune/RuneConfig.h"
#include "runtime/ClassInfo.h"
#include "runtime/Record.h"

namespace {

namespace fs = std::filesystem;

TEST(ApplicationMain, WindowOfTheGameAndConfigurationFields) {
    platform::WindowAttributes window = ApplicationMain::windowAttributes();
    EXPECT_EQ(window.title, "Hollowtinkers : Zezud Of Murrowmere");
    EXPECT_EQ(window.width, 1280);
    EXPECT_EQ(window.height, 720);
    EXPECT_TRUE(window.resizable);
    EXPECT_TRUE(window.allowHighDPI);
    EXPECT_FALSE(window.context.vsync);
    EXPECT_TRUE(window.context.depth && window.context.stencil);
    EXPECT_FALSE(window.x.has_value());

    auto config = rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{
        {"width", 800}, {"vsync", true}, {"type", "software"}, {"x", 5}, {"rootPath", "data"}, {"unknown", 1}});
    ApplicationMain::applyConfig(*config, window);
    EXPECT_EQ(window.width, 800);
    EXPECT_TRUE(window.context.vsync);
    EXPECT_EQ(window.context.type, "software");
    EXPECT_EQ(window.x, 5);
    EXPECT_EQ(window.height, 720);
}

// Called by name, the hand-over to the game starts nothing unless it is the running application's
// own first one: not without a stage, and not on the stage of a window that is no running game.
TEST(ApplicationMain, StartByNameWithoutTheRunningStageDoesNothing) {
    const auto window = manualWindow(64, 48);
    const rt::Value application(rt::ClassInfo::byName("ApplicationMain"));
    for (const rt::Value& stage : {rt::Value(), rt::Value(rt::Ref<platform::Stage>(&window->stage()))}) {
        EXPECT_NO_THROW(rt::callMethod(application, "start", std::array{stage})) << stage.toString();
        EXPECT_EQ(platform::Lib::current()->numChildren(), 0) << stage.toString();
    }
}

// Xlib ends the process with exit() when the display's connection is lost, in the middle of a
// frame. The game then ends with that status and no crash dump: its teardown does not run after the
// services it uses (the sound mixer's list of channels, ...) were destroyed at exit.
TEST(ApplicationMain, ExitInTheMiddleOfTheRunEndsWithoutACrash) {
    const fs::path folder = fs::temp_directory_path() / ("grooba-exit-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const pid_t child = ::fork();
    if (child == 0) {
        fs::current_path(folder);
        ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (folder / "cache").c_str(), 1);
        // SDL hands every event it queues to its watchers on the queuing thread; a frame's event
        // poll queues a sentinel, so this exits from inside the game's frame, as Xlib does.
        SDL_AddEventWatch(
            [](void*, SDL_Event* event) {
                static int frames = 0;
                if (event->type == SDL_POLLSENTINEL && ApplicationMain::application() && ++frames == 240)
                    std::exit(7);
                return 0;
            },
            nullptr);
        ApplicationMain::create(rt::Value());
        ::_exit(42);  // the run should not have ended by itself
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7)
        << (WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                              : "signal " + std::to_string(WTERMSIG(status)));
    EXPECT_FALSE(fs::exists(folder / "crash"));
    fs::remove_all(folder);
}

// The bytes of every file under a folder, by path within it.
std::map<std::string, std::string> filesUnder(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ostringstream bytes;
        bytes << std::ifstream(entry.path(), std::ios::binary).rdbuf();
        files[fs::relative(entry.path(), folder).string()] = bytes.str();
    }
    return files;
}

// Runs the game in a process of its own in `folder` and closes its window after 240 frames; a
// script runs at the 120th and is still running as the window closes.
void runTheGameAndClose(const fs::path& folder, const char* script) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    const pid_t child = ::fork();
    if (child == 0) {
        fs::current_path(folder);
        ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (folder / "cache").c_str(), 1);
        static const char* code = script;
        SDL_AddEventWatch(
            [](void*, SDL_Event* event) {
                static int frames = 0;
                static rt::Ref<quorvex::rune::Rune> running;
                if (event->type != SDL_POLLSENTINEL || !ApplicationMain::application()) return 0;
                if (++frames == 120)
                    running = quorvex::rune::Rune::create(code, rt::Value(rt::make<quorvex::rune::RuneConfig>("mod")));
                if (frames == 240) platform::Lib::closeWindow();
                return 0;
            },
            nullptr);
        ApplicationMain::create(rt::Value());
        ::_exit(42);  // the window's close exits the process
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << (WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                              : "signal " + std::to_string(WTERMSIG(status)));
}

// A player who closes the window while a mod's script runs finds the files as a game without the
// script leaves them: what the script changed of the settings, and saved, is given back before
// the saves' last write.
TEST(ApplicationMain, AWindowClosedWhileAScriptRunsLeavesThePlayersFilesAsWithoutIt) {
    const fs::path base = fs::temp_directory_path() / ("grooba-close-" + std::to_string(::getpid()));
    // Both save the settings, so that both write the same files.
    runTheGameAndClose(base / "plain", "import backend.ClientPrefs; ClientPrefs.saveSettings();");
    runTheGameAndClose(base / "scripted",
                       "import backend.ClientPrefs; import orb.OrbG;"
                       " ClientPrefs.data.downScroll = !ClientPrefs.data.downScroll; ClientPrefs.data.framerate = 1;"
                       " ClientPrefs.saveSettings(); OrbG.save.data.framerate = 1; OrbG.save.flush();");
    const auto plain = filesUnder(base / "plain" / "data");
    const auto scripted = filesUnder(base / "scripted" / "data");
    EXPECT_FALSE(plain.empty());
    for (const auto& [path, bytes] : plain) {
        const auto now = scripted.find(path);
        EXPECT_TRUE(now != scripted.end() && now->second == bytes)
            << path << "\nwithout the script: " << bytes << "\nwith it: " << (now == scripted.end() ? "(none)" : now->second);
    }
    for (const auto& [path, bytes] : scripted) EXPECT_TRUE(plain.count(path)) << path << " was written only with the script";
    fs::remove_all(base);
}

}  // namespace
