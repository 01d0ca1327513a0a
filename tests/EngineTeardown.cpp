// Linked into every test program: after its last test, the graphics cache destroys what it still
// holds, as the game does at a state switch. A cached graphic and its frames hold each other
// until destroyed, so without this the leak check at exit would count them once the cache itself
// is gone.
//
// And as the program exits, after the game's own stops have run (ThreadsAtExit), no thread of the
// game's or of the audio driver's may be left running: one would run while LeakSanitizer stops
// the world to look at the heap, which makes its check fail at random. The program then ends with
// a failure that names the threads.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "orb/OrbG.h"
#include "orb/graphics/frames/OrbFrame.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "runtime/ThreadsAtExit.h"

namespace {

class EngineTeardown : public ::testing::Environment {
public:
    void TearDown() override {
        if (OrbG::bitmap) OrbG::bitmap->reset();
    }
};

[[maybe_unused]] ::testing::Environment* const engineTeardown =
    ::testing::AddGlobalTestEnvironment(new EngineTeardown);

// The names of the threads still running that the game or the audio driver started.
std::string threadsLeft() {
    std::string left;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        if (name.starts_with(rt::ThreadsAtExit::kPrefix) || name.starts_with("alsoft-")) left += " " + name;
    }
    return left;
}

// Registered as the program starts, before anything can add a stop: it runs after all of them.
[[maybe_unused]] const bool threadsCheckedAtExit = std::atexit([] {
    const std::string left = threadsLeft();
    if (left.empty()) return;
    const std::string line = "threads still running at exit:" + left + "\n";
    [[maybe_unused]] const ssize_t written = ::write(2, line.data(), line.size());
    ::_exit(1);
}) == 0;

}  // namespace
