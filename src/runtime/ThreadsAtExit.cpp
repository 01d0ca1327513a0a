#include "runtime/ThreadsAtExit.h"

#include <pthread.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace rt {

namespace {

struct Stop {
    std::function<void()> run;
    pid_t process = 0;
};

struct Stops {
    std::mutex mutex;
    std::vector<Stop> stops;
};

// Never destroyed: the exit runs the stops while statics are being destroyed.
Stops& stops() {
    static auto* made = new Stops;
    return *made;
}

// Registered with the C library once per stop, so that each runs where a static made at its
// adding would be destroyed: the last added first.
void runLast() {
    Stop stop;
    {
        const std::lock_guard lock(stops().mutex);
        if (stops().stops.empty()) return;
        stop = std::move(stops().stops.back());
        stops().stops.pop_back();
    }
    if (stop.process == ::getpid()) stop.run();
}

}  // namespace

void ThreadsAtExit::name(std::string_view role) noexcept {
    std::string name(kPrefix);
    name.append(role.substr(0, 15 - kPrefix.size()));
    pthread_setname_np(pthread_self(), name.c_str());
}

void ThreadsAtExit::add(std::function<void()> stop) {
    {
        const std::lock_guard lock(stops().mutex);
        stops().stops.push_back({std::move(stop), ::getpid()});
    }
    if (std::atexit(runLast) != 0) {
        const std::lock_guard lock(stops().mutex);
        stops().stops.pop_back();
        throw std::runtime_error("cannot run a stop at the process's exit");
    }
}

}  // namespace rt
