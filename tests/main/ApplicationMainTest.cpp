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

// What the game's own process calls at each frame's event poll, with the frame's number.
void (*eachFrame)(int frame) = nullptr;

// Runs the game in a process of its own, in a fresh `folder` that holds its working and user
// folders, calling `onFrame` from inside each frame; the process's wait status.
int runTheGameInItsOwnProcess(const fs::path& folder, void (*onFrame)(int frame)) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    const pid_t child = ::fork();
    if (child == 0) {
        fs::current_path(folder);
        ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (folder / "cache").c_str(), 1);
        eachFrame = onFrame;
        // SDL hands every event it queues to its watchers on the queuing thread; a frame's event
        // poll queues a sentinel, so the watch runs inside the game's frame.
        SDL_AddEventWatch(
            [](void*, SDL_Event* event) {
                static int frames = 0;
                if (event->type == SDL_POLLSENTINEL && ApplicationMain::application()) eachFrame(++frames);
                return 0;
            },
            nullptr);
        ApplicationMain::create(rt::Value());
        ::_exit(42);  // the run should not have ended by itself
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

std::string described(int status) {
    return WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status)) : "signal " + std::to_string(WTERMSIG(status));
}

// Xlib ends the process with exit() when the display's connection is lost, in the middle of a
// frame. The game then ends with that status and no crash dump: its teardown does not run after the
// services it uses (the sound mixer's list of channels, ...) were destroyed at exit.
TEST(ApplicationMain, ExitInTheMiddleOfTheRunEndsWithoutACrash) {
    const fs::path folder = fs::temp_directory_path() / ("grooba-exit-" + std::to_string(::getpid()));
    const int status = runTheGameInItsOwnProcess(folder, [](int frame) {
        if (frame == 240) std::exit(7);
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7) << described(status);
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

// The script the game's process runs at its 120th frame; it is still running when the game ends at
// the 240th, by its window closed or by an exit in the middle of the frame (Xlib's when the
// display is lost, a crash's).
const char* scriptToRun = nullptr;
bool endsByExit = false;

void runTheGameAndEnd(const fs::path& folder, const char* script) {
    scriptToRun = script;
    const int status = runTheGameInItsOwnProcess(folder, [](int frame) {
        static rt::Ref<quorvex::rune::Rune> running;
        if (frame == 120)
            running = quorvex::rune::Rune::create(scriptToRun, rt::Value(rt::make<quorvex::rune::RuneConfig>("mod")));
        if (frame == 240 && endsByExit) std::exit(0);
        if (frame == 240) platform::Lib::closeWindow();
    });
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << described(status);
}

// A player whose game ends while a mod's script runs, by closing the window or by the process's
// exit inside a frame, finds the files as a game without the script leaves them: what the script
// changed of the settings, and saved, is given back before the saves' last write.
TEST(ApplicationMain, AGameEndedWhileAScriptRunsLeavesThePlayersFilesAsWithoutIt) {
    for (const bool byExit : {false, true}) {
        SCOPED_TRACE(byExit ? "ended by an exit inside a frame" : "ended by its window closed");
        endsByExit = byExit;
        const fs::path base = fs::temp_directory_path() / ("grooba-end-" + std::to_string(::getpid()));
        // Both save the settings, so that both write the same files.
        runTheGameAndEnd(base / "plain", "import backend.ClientPrefs; ClientPrefs.saveSettings();");
        runTheGameAndEnd(base / "scripted",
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
}

}  // namespace
