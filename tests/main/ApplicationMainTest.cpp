#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>

#include "../orb/ManualWindow.h"
#include "main/ApplicationMain.h"
#include "platform/app/Lib.h"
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

}  // namespace
