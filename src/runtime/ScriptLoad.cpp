#include "runtime/ScriptLoad.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/Numbers.h"
#include "runtime/ScriptBudget.h"

namespace rt {

namespace {

// One script's calls within the span of slow frames.
struct Cost {
    ScriptHost::Life host;
    double ms = 0;
    std::string slowest;
    double slowestMs = 0;
};

struct Span {
    std::vector<Cost> costs;
    double scriptsMs = 0;
    double framesMs = 0;
    double lastFrameMs = -1;

    void clear() {
        costs.clear();
        scriptsMs = 0;
        framesMs = 0;
    }
};

// Seconds to a tenth.
std::string seconds(double ms) { return formatFloat(std::round(ms / 100) / 10); }

Span& span() {
    static Span s;
    return s;
}

}  // namespace

void ScriptLoad::add(const ScriptHost::Life& host, const char* what, double ms) {
    // Most calls end within a tick of the clock.
    if (ms <= 0 || !host || !*host) return;
    Span& s = span();
    s.scriptsMs += ms;
    auto cost = std::find_if(s.costs.begin(), s.costs.end(), [&](const Cost& c) { return c.host == host; });
    if (cost == s.costs.end()) cost = s.costs.insert(s.costs.end(), Cost{host, 0, {}, 0});
    cost->ms += ms;
    if (ms > cost->slowestMs) {
        cost->slowestMs = ms;
        cost->slowest = what ? what : "a call";
    }
}

void ScriptLoad::frameBegins() {
    Span& s = span();
    const double now = ScriptBudget::nowMs();
    const double frameMs = s.lastFrameMs < 0 ? 0 : now - s.lastFrameMs;
    s.lastFrameMs = now;
    if (frameMs <= kSlowFrameMs) {
        s.clear();
        return;
    }
    s.framesMs += frameMs;
    if (s.framesMs < kSlowSpanMs) return;
    std::erase_if(s.costs, [](const Cost& c) { return !*c.host; });
    const auto slowest = std::max_element(s.costs.begin(), s.costs.end(), [](const Cost& a, const Cost& b) { return a.ms < b.ms; });
    // Frames held by something else (a window dragged, a dialog open) stop no script.
    if (slowest != s.costs.end() && s.scriptsMs * 2 >= s.framesMs) {
        const Cost cost = *slowest;
        (*cost.host)->halt("the game ran under one frame a second for " + seconds(s.framesMs) + " s, " + cost.slowest +
                           " taking " + seconds(cost.slowestMs) + " s a call");
    }
    s.clear();
}

}  // namespace rt
