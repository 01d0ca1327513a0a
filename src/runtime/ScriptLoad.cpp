#include "runtime/ScriptLoad.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "runtime/MadeBy.h"
#include "runtime/Numbers.h"
#include "runtime/ScriptBudget.h"

namespace rt {

namespace {

constexpr int kSeconds = ScriptLoadShare::kSeconds;

// The game's frames, summed per second of the clock.
struct Second {
    int64_t second = std::numeric_limits<int64_t>::min();
    double framesMs = 0;
    double slowMs = 0;
};

struct Load {
    Second seconds[kSeconds];
    double lastFrameMs = -1;
    // The scripts' shares, each host's own.
    std::mutex mutex;
    ScriptLoadShare* shares = nullptr;
};

Load& load() {
    static Load l;
    return l;
}

// Only the thread that runs the frames counts: work elsewhere holds no frame.
thread_local bool frameThread = false;

// Whose work the time of the thread goes to, and since when; whose work runs now (the innermost
// Working's host, none for the game's own).
struct Account {
    ScriptHost::Life flowing;
    double since = 0;
    const ScriptHost::Life* wanted = nullptr;
};
thread_local Account account;
const ScriptHost::Life kGame;

const ScriptHost::Life& wanted() { return account.wanted ? *account.wanted : kGame; }

int64_t secondOf(double ms) { return static_cast<int64_t>(std::floor(ms / 1000)); }
size_t slotOf(int64_t second) { return static_cast<size_t>((second % kSeconds + kSeconds) % kSeconds); }
// Whether a second is within the span that ends with `now` (a clock set anew may have gone back).
bool inSpan(int64_t second, int64_t now) { return second <= now && second > now - kSeconds; }

// The slot of `second` in a ring of them, emptied when it held an older one.
template <class S>
S& slot(S (&ring)[kSeconds], int64_t second) {
    S& s = ring[slotOf(second)];
    if (s.second != second) s = S{second};
    return s;
}

// Seconds to a tenth.
std::string seconds(double ms) { return formatFloat(std::round(ms / 100) / 10); }

}  // namespace

void ScriptLoad::forget() {
    Load& l = load();
    for (Second& each : l.seconds) each = Second{};
    for (ScriptLoadShare* share = l.shares; share; share = share->next_) share->forget();
}

void ScriptLoad::enlist(ScriptLoadShare& share, ScriptHost& host) noexcept {
    Load& l = load();
    const std::lock_guard lock(l.mutex);
    share.host_ = &host;
    share.next_ = l.shares;
    if (l.shares) l.shares->previous_ = &share;
    l.shares = &share;
}

void ScriptLoad::delist(ScriptLoadShare& share) noexcept {
    Load& l = load();
    const std::lock_guard lock(l.mutex);
    (share.previous_ ? share.previous_->next_ : l.shares) = share.next_;
    if (share.next_) share.next_->previous_ = share.previous_;
}

void ScriptLoad::switchTo(const ScriptHost::Life& host, double nowMs) noexcept {
    if (ScriptHost* had = account.flowing ? *account.flowing : nullptr) had->load_.frameMs_ += std::max(0.0, nowMs - account.since);
    account.flowing = host;
    account.since = nowMs;
}

const ScriptHost::Life* ScriptLoad::begin(const ScriptHost::Life& host, double nowMs) noexcept {
    const ScriptHost::Life* outer = std::exchange(account.wanted, &host);
    if (frameThread && host.get() != account.flowing.get()) switchTo(host, nowMs < 0 ? ScriptBudget::nowMs() : nowMs);
    return outer;
}

void ScriptLoad::end(const ScriptHost::Life* outer) noexcept { account.wanted = outer; }

void ScriptLoad::settle(double nowMs) noexcept {
    if (frameThread && wanted().get() != account.flowing.get()) switchTo(wanted(), nowMs < 0 ? ScriptBudget::nowMs() : nowMs);
}

void ScriptLoad::add(const ScriptHost::Life& host, const char* what, double ms) {
    // Most calls end within a tick of the clock.
    if (ms <= 0 || !frameThread || !host || !*host) return;
    ScriptLoadShare& share = (*host)->load_;
    share.frameCallsMs_ += ms;
    const int64_t second = secondOf(ScriptBudget::nowMs());
    if (ms <= share.slowestMs_ && inSpan(share.slowestSecond_, second)) return;
    share.slowestMs_ = ms;
    share.slowestSecond_ = second;
    std::strncpy(share.slowest_, what ? what : "a call", sizeof share.slowest_ - 1);
}

bool ScriptLoad::onFrameThread() noexcept { return frameThread; }

double ScriptLoad::callsInFrame(const ScriptHost::Life& host) noexcept {
    return frameThread && host && *host ? (*host)->load_.frameCallsMs_ : 0;
}

void ScriptLoad::frameBegins(double aimedMs) {
    Load& l = load();
    frameThread = true;
    ++frame_;
    MadeBy::causeMayDiffer();
    const double now = ScriptBudget::nowMs();
    // A clock set anew (a test's) may have gone back: what was counted on the old one is dropped.
    if (now < l.lastFrameMs) {
        const std::lock_guard lock(l.mutex);
        forget();
        l.lastFrameMs = -1;
    }
    const double frameMs = l.lastFrameMs < 0 ? 0 : now - l.lastFrameMs;
    l.lastFrameMs = now;
    // The time so far goes to whom it went to.
    switchTo(wanted(), now);
    // A rate the game aims for under fifteen frames a second is none a script may set to hide in.
    const double aimed = std::clamp(std::isnan(aimedMs) ? 0 : aimedMs, 0.0, 1000.0 / 15);
    const bool slow = frameMs > std::max(3 * aimed, kSlowFrameMs);
    const int64_t second = secondOf(now);
    Second& s = slot(l.seconds, second);
    s.framesMs += frameMs;
    if (slow) s.slowMs += frameMs;

    double framesMs = 0, slowMs = 0, scriptsMs = 0;
    for (const Second& each : l.seconds)
        if (inSpan(each.second, second)) framesMs += each.framesMs, slowMs += each.slowMs;
    struct Heavy {
        ScriptHost::Life host;
        double ms, callsMs;
    };
    std::vector<Heavy> heavy;
    {
        const std::lock_guard lock(l.mutex);
        for (ScriptLoadShare* share = l.shares; share; share = share->next_) {
            if (slow && share->frameMs_ > 0) {
                auto& held = slot(share->seconds_, second);
                held.ms += share->frameMs_;
                held.callsMs += std::min(share->frameCallsMs_, share->frameMs_);
            }
            share->frameMs_ = share->frameCallsMs_ = 0;
        }
        if (slowMs < kHeldMs) return;
        for (const ScriptLoadShare* share = l.shares; share; share = share->next_) scriptsMs += share->msIn(second);
        // Frames held by something else.
        if (scriptsMs * 2 <= slowMs) return;
        for (const ScriptLoadShare* share = l.shares; share; share = share->next_)
            if (const double ms = share->msIn(second); ms > 0) heavy.push_back({share->host_->life(), ms, share->msIn(second, true)});
        forget();
    }
    std::sort(heavy.begin(), heavy.end(), [](const Heavy& a, const Heavy& b) { return a.ms > b.ms; });
    double rest = scriptsMs;
    for (const Heavy& h : heavy) {
        // What the scripts left would take of the game's time without those stopped (and ended).
        if (rest * 4 < framesMs - (scriptsMs - rest)) break;
        rest -= h.ms;
        ScriptHost* host = *h.host;
        if (!host) continue;
        const ScriptLoadShare& share = host->load_;
        std::string why = "the game ran below a playable rate for " + seconds(slowMs) + " s of its last " + seconds(framesMs) + " s, " +
                          seconds(scriptsMs) + " s of it the scripts' work, " + seconds(h.ms) + " s this one's";
        if (const std::string work = seconds(h.ms - h.callsMs); work != "0")
            why += ", " + work + " s of it the game's work on what it made or changed";
        if (const std::string slowest = seconds(share.slowestMs_); slowest != "0")
            why += ", its slowest call " + std::string(share.slowest_) + " taking " + slowest + " s";
        host->halt(why);
    }
}

}  // namespace rt
