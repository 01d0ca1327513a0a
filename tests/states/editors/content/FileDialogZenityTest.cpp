// The native dialogs for real: zenity on a virtual display, answered by typing into its window
// with xdotool as a user would. Runs as its own test on a virtual display of its own
// (tests/CMakeLists.txt), which sets GROOBA_DIALOG_DISPLAY_TEST so that it never types into a
// developer's own desktop.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "DialogTestSupport.h"
#include "platform/app/MainThreadQueue.h"
#include "platform/ui/FileDialog.h"
#include "states/editors/content/FileDialogHandler.h"

extern char** environ;

namespace {

using dialogtest::counter;

// Runs a program with its arguments (no shell) and gives its standard output; none when it
// cannot start or fails.
std::optional<std::string> run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int out[2];
    // Not inherited by the zenity that the dialog's worker may start meanwhile.
    if (pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    pid_t pid;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    if (spawned == 0) {
        char chunk[1024];
        for (ssize_t n; (n = read(out[0], chunk, sizeof chunk)) > 0;) text.append(chunk, static_cast<size_t>(n));
    }
    close(out[0]);
    if (spawned != 0) return std::nullopt;
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return text;
}

bool onPath(const std::string& program) { return run({"sh", "-c", "command -v \"$0\"", program}).has_value(); }

// Makes `folder` the working directory while it lives, so that zenity, started from here, shows
// it and a name typed into its location bar needs no folder: a typed "/tmp/..." path would meet
// the location bar's completion of every like-named folder in /tmp.
class ScopedWorkingDirectory {
public:
    explicit ScopedWorkingDirectory(const std::string& folder) : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~ScopedWorkingDirectory() { std::filesystem::current_path(previous_); }

private:
    std::filesystem::path previous_;
};

class FileDialogZenity : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("GROOBA_DIALOG_DISPLAY_TEST")) GTEST_SKIP() << "runs on the virtual display only";
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no display";
        if (!onPath("zenity") || !onPath("xdotool")) GTEST_SKIP() << "zenity or xdotool missing";
        env.set("GROOBA_NO_FILE_PORTAL", "1");
    }

    // The zenity window, waited for until it is shown (bounded for a busy machine).
    std::string zenityWindow() {
        auto found = run({"timeout", "90", "xdotool", "search", "--sync", "--onlyvisible", "--class", "zenity"});
        if (!found || found->empty()) return {};
        return found->substr(0, found->find('\n'));
    }

    // zenity's argument vector, from its process.
    std::vector<std::string> zenityArguments(const std::string& window) {
        auto pid = run({"xdotool", "getwindowpid", window});
        if (!pid) return {};
        const std::string text = dialogtest::readFile("/proc/" + std::to_string(std::stoi(*pid)) + "/cmdline");
        std::vector<std::string> args;
        for (size_t start = 0, end; start < text.size(); start = end + 1) {
            end = text.find('\0', start);
            if (end == std::string::npos) end = text.size();
            args.push_back(text.substr(start, end - start));
        }
        return args;
    }

    // Gives the window the keyboard and sends `keys` until the dialog answers: a window that has
    // just appeared may not take keys yet, so an unanswered attempt is repeated.
    bool answer(const std::string& window, const std::vector<std::vector<std::string>>& keys) {
        std::chrono::steady_clock::time_point next{};
        return dialogtest::drainUntil([&] { return !calls.empty(); }, std::chrono::seconds(120), [&] {
            if (std::chrono::steady_clock::now() < next) return;
            run({"xdotool", "windowfocus", window});
            for (const auto& k : keys) run(k);
            next = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        });
    }

    static bool has(const std::vector<std::string>& args, const std::string& arg) {
        return std::find(args.begin(), args.end(), arg) != args.end();
    }

    dialogtest::ScopedEnv env;
    dialogtest::TempDir dir;
    ScopedWorkingDirectory inDir{dir.path()};
    std::vector<std::string> calls;
    rt::Value complete = counter(calls, "complete");
    rt::Value cancel = counter(calls, "cancel");
    rt::Value error = counter(calls, "error");
    rt::Ref<FileDialogHandler> handler = rt::make<FileDialogHandler>();
};

TEST_F(FileDialogZenity, OpenSaveAndCancelThroughTheRealDialog) {
    // Open: the name typed into the dialog's location bar.
    const std::string chart = dir.file("chart.json");
    dialogtest::writeFile(chart, "{\"notes\": []}");
    handler->open(dir.path() + "/", "Open a chart", nullptr, complete, cancel, error);
    std::string window = zenityWindow();
    ASSERT_FALSE(window.empty());
    const auto openArgs = zenityArguments(window);
    EXPECT_TRUE(has(openArgs, "--file-filter=json | *.json"));
    EXPECT_TRUE(has(openArgs, "--title=Open a chart"));
    EXPECT_TRUE(has(openArgs, "--filename=" + dir.path() + "/"));
    ASSERT_TRUE(answer(window, {{"xdotool", "key", "ctrl+l"},
                                {"xdotool", "key", "ctrl+a"},
                                {"xdotool", "type", "--delay", "10", "chart.json"},
                                {"xdotool", "key", "Return"}}));
    EXPECT_EQ(calls, std::vector<std::string>{"complete"});
    EXPECT_EQ(handler->path.toString(), chart);
    EXPECT_EQ(handler->data.toString(), "{\"notes\": []}");

    // Save: the proposed name replaced by the chosen one, and the text read back.
    calls.clear();
    const std::string target = dir.file("saved.txt");
    handler->save("notes.txt", "line one\nline two", complete, cancel, error);
    window = zenityWindow();
    ASSERT_FALSE(window.empty());
    const auto saveArgs = zenityArguments(window);
    EXPECT_TRUE(has(saveArgs, "--save"));
    EXPECT_TRUE(has(saveArgs, "--confirm-overwrite"));
    EXPECT_TRUE(has(saveArgs, "--filename=notes.txt"));
    EXPECT_TRUE(has(saveArgs, "--file-filter=txt | *.txt"));
    ASSERT_TRUE(answer(window, {{"xdotool", "key", "ctrl+a"},
                                {"xdotool", "type", "--delay", "10", "saved.txt"},
                                {"xdotool", "key", "Return"}}));
    EXPECT_EQ(calls, std::vector<std::string>{"complete"});
    EXPECT_EQ(handler->path.toString(), target);
    EXPECT_EQ(dialogtest::readFile(target), "line one\nline two");

    // Cancel: Escape closes the folder dialog.
    calls.clear();
    handler->openDirectory("Pick a folder", complete, cancel, error);
    window = zenityWindow();
    ASSERT_FALSE(window.empty());
    EXPECT_TRUE(has(zenityArguments(window), "--directory"));
    ASSERT_TRUE(answer(window, {{"xdotool", "key", "Escape"}}));
    EXPECT_EQ(calls, std::vector<std::string>{"cancel"});
    EXPECT_TRUE(handler->completed);
    EXPECT_TRUE(handler->path.isNull());
}

// A dialog still open when the program closes its dialogs, as its exit does: its window goes,
// its thread has ended and nothing answers.
TEST_F(FileDialogZenity, AnOpenDialogIsClosedAtExit) {
    handler->openDirectory("Pick a folder", complete, cancel, error);
    const std::string window = zenityWindow();
    ASSERT_FALSE(window.empty());
    const auto pid = run({"xdotool", "getwindowpid", window});
    ASSERT_TRUE(pid);
    platform::FileDialog::closeAll();
    EXPECT_NE(kill(std::stoi(*pid), 0), 0) << "zenity ended and was waited for";
    platform::MainThreadQueue::drain();
    EXPECT_TRUE(calls.empty());
}

}  // namespace
