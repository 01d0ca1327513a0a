#pragma once

// Video files for the tests: clips of ffmpeg's test pattern with a tone, made at test time in a
// folder of their own, and a file that is not a video.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include <unistd.h>

class VideoClipFolder {
public:
    VideoClipFolder() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // Of this process alone: the same test may run in another process at the same time.
        dir_ = std::filesystem::temp_directory_path() / ("video-test-" + std::to_string(::getpid()) + "-" +
                                                         test->test_suite_name() + "-" + test->name());
        std::filesystem::create_directories(dir_);
    }
    ~VideoClipFolder() { std::filesystem::remove_all(dir_); }

    // An H.264 and AAC clip of width × height pixels at 25 pictures a second; empty when ffmpeg
    // failed.
    std::string clip(const std::string& name, int width, int height, double seconds) const {
        const std::string path = (dir_ / name).string();
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        const std::string length = std::to_string(seconds);
        const std::string command = "ffmpeg -hide_banner -loglevel error -y -f lavfi -i testsrc=size=" + size +
                                    ":rate=25:duration=" + length + " -f lavfi -i sine=frequency=440:duration=" +
                                    length + " -c:v libx264 -pix_fmt yuv420p -c:a aac -shortest '" + path + "'";
        return std::system(command.c_str()) == 0 ? path : std::string();
    }
    // A file named like a video that holds text.
    std::string notAVideo(const std::string& name) const {
        const std::string path = (dir_ / name).string();
        std::ofstream(path) << "not a video";
        return path;
    }
    std::string missing(const std::string& name) const { return (dir_ / name).string(); }

private:
    std::filesystem::path dir_;
};

// Runs `step` (one frame of the main thread) every 5 ms for `seconds` or until `done` holds;
// whether `done` held.
inline bool runWhile(const std::function<void()>& step, const std::function<bool()>& done, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Runs frames until `done` holds; whether it held. The wait is on the event itself, however
// loaded the machine: the bound of ten minutes only keeps a test that hangs from holding the
// suite.
inline bool runUntil(const std::function<void()>& step, const std::function<bool()>& done) {
    return runWhile(step, done, 600);
}
