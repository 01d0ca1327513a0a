#pragma once

#include <cstdint>
#include <limits>

namespace rt {

class ScriptHost;

// What one script's work took of the game's slow frames lately (ScriptLoad), a sum per second of
// the game's clock, and its slowest call: fixed in size, so that counting a frame takes no memory.
class ScriptLoadShare {
public:
    // The seconds kept: the span ScriptLoad looks over.
    static constexpr int kSeconds = 20;

    void forget() noexcept {
        for (Second& second : seconds_) second = {};
    }

private:
    friend class ScriptLoad;
    friend class ScriptHost;

    struct Second {
        int64_t second = std::numeric_limits<int64_t>::min();
        double ms = 0;       // the script's calls and the game's work for it
        double callsMs = 0;  // its calls
    };
    // The script's time in the slow frames of the span that ends with the second `now`: all of
    // it, or its calls' (`calls`).
    double msIn(int64_t now, bool calls = false) const noexcept {
        double ms = 0;
        for (const Second& each : seconds_)
            if (each.second <= now && each.second > now - kSeconds) ms += calls ? each.callsMs : each.ms;
        return ms;
    }

    // The script's time in the frame running: all of it, and its calls'.
    double frameMs_ = 0;
    double frameCallsMs_ = 0;
    Second seconds_[kSeconds];
    double slowestMs_ = 0;
    int64_t slowestSecond_ = std::numeric_limits<int64_t>::min();
    char slowest_[48] = {};
    // The other scripts' shares, for ScriptLoad to walk.
    ScriptHost* host_ = nullptr;
    ScriptLoadShare* previous_ = nullptr;
    ScriptLoadShare* next_ = nullptr;
};

}  // namespace rt
