// contentgen: makes the game's default content at build time.
//
//   contentgen <assets folder> <bold font .ttf> <ffmpeg program> [threads]
//
// Draws the sprite sheets, composes and renders the songs with their charts, and writes the data
// files the game reads under the assets folder ("shared/...", "songs/..."), then lists them in the
// asset library's manifest. The steps run on a pool of threads (all cores unless a count is
// given); each writes its own files.

#include <atomic>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Manifest.h"
#include "Steps.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: contentgen <assets folder> <bold font .ttf> <ffmpeg program> [threads]\n";
        return 2;
    }
    const Context context{Output(argv[1]), argv[2], argv[3]};
    const std::vector<Step> steps = allSteps();
    unsigned threads = argc > 4 ? unsigned(std::atoi(argv[4])) : 0;
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());

    std::atomic<size_t> next{0};
    std::mutex failureLock;
    std::vector<std::string> failures;
    const auto work = [&] {
        for (size_t i; (i = next++) < steps.size();) {
            try {
                steps[i].run(context);
            } catch (const std::exception& e) {
                const std::lock_guard lock(failureLock);
                failures.push_back(steps[i].name + ": " + e.what());
            }
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < std::min<size_t>(threads, steps.size()); ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
    cairo_debug_reset_static_data();

    for (const std::string& failure : failures) std::cerr << "contentgen: " << failure << "\n";
    if (!failures.empty()) return 1;
    listInManifest(argv[1]);
    return 0;
}
