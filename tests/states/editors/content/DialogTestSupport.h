#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/app/MainThreadQueue.h"
#include "runtime/Function.h"
#include "runtime/Log.h"

namespace dialogtest {

// Sets environment variables for a test and puts them back after it.
class ScopedEnv {
public:
    ~ScopedEnv() {
        for (const auto& [name, value] : saved_) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
    }
    void set(const std::string& name, const std::optional<std::string>& value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name.c_str());
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) setenv(name.c_str(), value->c_str(), 1);
        else unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

// A folder of its own for the test's files, removed afterwards.
class TempDir {
public:
    TempDir() {
        char pattern[] = "/tmp/grooba-dialog-XXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

inline void writeFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the main thread's share of the frame until `done`, while the dialog's worker and the
// programs it started take their time; false when they have not answered within `limit`. The
// bound is for outside processes only.
inline bool drainUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(60),
                       const std::function<void()>& meanwhile = {}) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        platform::MainThreadQueue::drain();
        if (done()) return true;
        if (meanwhile) meanwhile();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Collects the trace lines while it lives.
class TraceLines {
public:
    TraceLines() : previous_(rt::Log::trace()) {
        rt::Log::trace() = rt::Value(rt::makeFunction("capture", 2, [this](std::span<const rt::Value> args) {
            lines.push_back(args.empty() ? std::string() : args[0].toString());
            return rt::Value();
        }));
    }
    ~TraceLines() { rt::Log::trace() = previous_; }
    std::vector<std::string> lines;

private:
    rt::Value previous_;
};

// A callback that counts its calls under `name` in `calls`, running `then` when given.
inline rt::Value counter(std::vector<std::string>& calls, std::string name, std::function<void()> then = {}) {
    return rt::Value(rt::makeFunction(name, 0, [&calls, name, then](std::span<const rt::Value>) {
        calls.push_back(name);
        if (then) then();
        return rt::Value();
    }));
}

}  // namespace dialogtest
