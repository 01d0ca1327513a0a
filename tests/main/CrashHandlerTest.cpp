/*
 * Makes the game fail in a forked child process and checks, from the parent, the exit status and
 * the dump files left behind. crashChild does the forking and waiting and returns an Outcome,
 * which owns the child's folder, so dumps have to be read while the Outcome is alive. The last
 * test needs no child: it calls the functions that build the report and its path directly.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../orb/ManualWindow.h"
#include "main/Main.h"
#include "orb/OrbGame.h"
#include "platform/events/Event.h"
#include "platform/events/EventListener.h"
#include "runtime/Error.h"

namespace {

namespace fs = std::filesystem;

// Runs `crash` in a child process inside a fresh folder, after the root object is up; gives the
// child's exit status and the folder, which goes with the outcome.
struct Outcome {
    // The error code overload keeps a failed removal from throwing out of a destructor. A copy
    // would remove the same folder when it goes, so one Outcome per folder should be kept.
    ~Outcome() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    // The exit code if the child ended by exiting, or the negated signal number if a signal killed
    // it. 42 means the crash did not end the process.
    int status = 0;
    fs::path folder;
    // One text per dump: the file name, a line break, then the contents, so a test can check both.
    // Without a crash folder the list is empty. Directory order is unspecified, which is why the
    // tests require exactly one dump before they look at the first.
    std::vector<std::string> dumps() const {
        std::vector<std::string> out;
        if (fs::exists(folder / "crash"))
            for (const auto& entry : fs::directory_iterator(folder / "crash")) {
                std::ifstream in(entry.path());
                std::stringstream text;
                text << in.rdbuf();
                out.push_back(entry.path().filename().string() + "\n" + text.str());
            }
        return out;
    }
};

template <class Crash>
Outcome crashChild(const char* name, Crash crash) {
    Outcome outcome;
    // The process id and the name keep the folders of parallel runs and of the two tests apart.
    // Whatever an earlier process with the same id left there is cleared next, since an old dump
    // would be counted as a new one.
    outcome.folder = fs::temp_directory_path() / ("grooba-crash-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(outcome.folder);
    fs::create_directories(outcome.folder);
    const pid_t child = ::fork();
    if (child == 0) {
        // The dump path is relative (crash/...), so the child must change folder before anything
        // can crash. The parent's working folder is not affected.
        fs::current_path(outcome.folder);
        auto app = manualWindow(320, 180);
        Main::main();
        crash(*app);
        ::_exit(42);  // the crash handler should have ended the process
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    return outcome;
}

TEST(CrashHandler, UncaughtErrorInAFrameWritesOneDumpAndExitsWithOne) {
    const Outcome outcome = crashChild("error", [](platform::Application& app) {
        // No main menu for the game to go back to: the error is past the game's recovery.
        OrbGame::refuge() = nullptr;
        // The error is thrown from inside event dispatch, during the runFrame call below, so it
        // has to pass through the game's own frame handling to count as uncaught.
        app.stage().addEventListener(platform::Event::ENTER_FRAME, platform::EventListener::make([](platform::Event&) {
            throw rt::Error(rt::Value("the boiler burst"));
        }));
        app.runFrame();
    });
    EXPECT_EQ(outcome.status, 1);
    const auto dumps = outcome.dumps();
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_TRUE(dumps[0].starts_with("VorpaEngine_")) << dumps[0];
    // The dump names this source file, where the error was made. The line number is left open so
    // that edits here do not break the test.
    EXPECT_NE(dumps[0].find("CrashHandlerTest.cpp (line "), std::string::npos) << dumps[0];
    EXPECT_NE(dumps[0].find("\n\nUncaught Error: the boiler burst\n\n"), std::string::npos) << dumps[0];
    EXPECT_NE(dumps[0].find("version 0.2.8"), std::string::npos);
}

TEST(CrashHandler, FatalSignalWritesTheNativeStackOnce) {
    const Outcome outcome = crashChild("signal", [](platform::Application&) { std::raise(SIGSEGV); });
    // The handler ends the process itself with status 1. Had the signal killed the child, the
    // status would be negative.
    EXPECT_EQ(outcome.status, 1);
    const auto dumps = outcome.dumps();
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_NE(dumps[0].find("Uncaught Error: Segmentation fault"), std::string::npos) << dumps[0];
    // This expects the test binary to be called test_main; renaming it breaks the check.
    EXPECT_NE(dumps[0].find("test_main("), std::string::npos) << "native frames name their binary: " << dumps[0];
    // The program exports no symbols; its functions are named from its file's symbol table.
    EXPECT_NE(dumps[0].find("onFatalSignal"), std::string::npos) << dumps[0];
    EXPECT_NE(dumps[0].find("libc.so.6("), std::string::npos) << dumps[0];
}

TEST(CrashHandler, ReportHasFilePositionsThenTheErrorAndTheCredit) {
    // Three frames give two lines, because the frame without a file name is left out. With no
    // frames at all the report starts with the blank line, and a null error is written as "null".
    const std::string report =
        Main::crashReport(rt::Value("bad"), {{"onUpdate", "stage.hx", 12}, {"native", "", 0}, {"f", "Main.cpp", 3}});
    EXPECT_TRUE(report.starts_with("stage.hx (line 12)\nMain.cpp (line 3)\n\nUncaught Error: bad\n\n")) << report;
    EXPECT_TRUE(Main::crashReport(rt::Value(), {}).starts_with("\nUncaught Error: null\n\n"));
    EXPECT_TRUE(Main::crashDumpPath().starts_with("crash/VorpaEngine_"));
    // The path may hold no space and no colon.
    EXPECT_EQ(Main::crashDumpPath().find_first_of(" :"), std::string::npos);
}

}  // namespace
