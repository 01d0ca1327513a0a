#include "runtime/ScriptLoad.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>
#include <vector>

#include "runtime/Numbers.h"
#include "runtime/ScriptBudget.h"

namespace rt {

namespace {

// One script's calls within a frame, or within the span.
struct Cost {
    ScriptHost::Life host;
    double ms = 0;
    std::string slowest;
    double slowestMs = 0;

    void add(const char* what, double callMs, double slowestCallMs) {
        ms += callMs;
        if (slowestCallMs > slowestMs) {
            slowestMs = slowestCallMs;
            slowest = what;
        }
    }
};

void addTo(std::vector<Cost>& costs, const Cost& cost) {
    auto it = std::find_if(costs.begin(), costs.end(), [&](const Cost& c) { return c.host == cost.host; });
    if (it == costs.end()) it = costs.insert(costs.end(), Cost{cost.host, 0, {}, 0});
    it->add(cost.slowest.c_str(), cost.ms, cost.slowestMs);
}

struct Frame {
    double ms = 0;
    double scriptsMs = 0;
    std::vector<Cost> costs;

    // The time of a frame the game was held in.
    double slowMs() const { return ms > ScriptLoad::kSlowFrameMs ? ms : 0; }
};

// The frames that ended within the span, the oldest first, with their sums, and the frame running.
struct Load {
    std::deque<Frame> frames;
    double framesMs = 0;
    double slowMs = 0;
    double scriptsMs = 0;
    Frame current;
    double lastFrameMs = -1;

    void clear() {
        frames.clear();
        framesMs = slowMs = scriptsMs = 0;
    }
};

Load& load() {
    static Load l;
    return l;
}

// Seconds to a tenth.
std::string seconds(double ms) { return formatFloat(std::round(ms / 100) / 10); }

}  // namespace

void ScriptLoad::add(const ScriptHost::Life& host, const char* what, double ms) {
    // Most calls end within a tick of the clock.
    if (ms <= 0 || !host || !*host) return;
    Frame& frame = load().current;
    frame.scriptsMs += ms;
    addTo(frame.costs, Cost{host, ms, what ? what : "a call", ms});
}

void ScriptLoad::frameBegins() {
    Load& l = load();
    const double now = ScriptBudget::nowMs();
    if (l.lastFrameMs < 0) {
        l.lastFrameMs = now;
        return;
    }
    Frame ended = std::exchange(l.current, {});
    // A clock set anew (a test's) may have gone back.
    ended.ms = std::max(0.0, now - l.lastFrameMs);
    l.lastFrameMs = now;
    l.framesMs += ended.ms;
    l.slowMs += ended.slowMs();
    l.scriptsMs += ended.scriptsMs;
    l.frames.push_back(std::move(ended));
    while (l.frames.size() > 1 && l.framesMs - l.frames.front().ms >= kSpanMs) {
        l.framesMs -= l.frames.front().ms;
        l.slowMs -= l.frames.front().slowMs();
        l.scriptsMs -= l.frames.front().scriptsMs;
        l.frames.pop_front();
    }
    const double spanMs = l.framesMs, scriptsMs = l.scriptsMs;
    // The game was held (most of its time went in slow frames), and the scripts held it.
    if (spanMs < kSpanMs || l.slowMs * 2 <= spanMs || scriptsMs * 2 <= spanMs) return;

    std::vector<Cost> costs;
    for (const Frame& frame : l.frames)
        for (const Cost& cost : frame.costs)
            if (*cost.host) addTo(costs, cost);
    l.clear();
    std::sort(costs.begin(), costs.end(), [](const Cost& a, const Cost& b) { return a.ms > b.ms; });
    double rest = 0;
    for (const Cost& cost : costs) rest += cost.ms;
    for (const Cost& cost : costs) {
        // What the scripts left would take of the game's time without those stopped (and ended).
        const double without = spanMs - (scriptsMs - rest);
        if (rest * 4 < without) break;
        rest -= cost.ms;
        if (ScriptHost* host = *cost.host)
            host->halt("scripts took " + seconds(scriptsMs) + " s of the game's last " + seconds(spanMs) +
                       " s, this one " + seconds(cost.ms) + " s, " + cost.slowest + " taking " +
                       seconds(cost.slowestMs) + " s a call");
    }
}

}  // namespace rt
