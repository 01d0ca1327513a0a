/*
 * Counts time towards a loop length and calls a script function when loops complete. Starting a
 * timer puts it in its manager's list; on each step the manager passes the elapsed time to
 * `update`, which only moves the counters and may set `finished`. The manager then calls
 * `onLoopFinished` once for a timer whose loop count changed, so several loops completed in one
 * step give a single call of the function.
 */
#include "orb/util/OrbTimer.h"

#include <cmath>

#include "orb/util/OrbTimerManager.h"
#include "runtime/Function.h"
#include "runtime/Numbers.h"

rt::Ref<OrbTimerManager> OrbTimer::globalManager;

// The global manager is read here, once. If it is still null, `start` sets the timer active but
// adds it to no list.
OrbTimer::OrbTimer(rt::Ref<OrbTimerManager> manager) : manager(manager ? std::move(manager) : globalManager) { noticeChanges(); }

OrbTimer* OrbTimer::start(double time, const rt::Value& onComplete, int32_t loops) {
    _script = rt::RunningScript::current();
    madeBy.renew();
    // The manager's `add` doesn't look for duplicates; a timer listed twice would be counted twice
    // per step.
    if (manager && !_inManager) {
        manager->add(this);
        _inManager = true;
    }
    active = true;
    finished = false;
    this->time = std::abs(time);
    this->loops = loops < 0 ? rt::wrapSub(0, loops) : loops;
    this->onComplete = onComplete;
    _timeCounter = 0;
    _loopsCounter = 0;
    return this;
}

OrbTimer* OrbTimer::reset(double newTime) {
    if (newTime < 0) newTime = time;
    // `start` takes the function by reference and assigns it to this same field, so it gets a
    // copy.
    const rt::Value fn = onComplete;
    return start(newTime, fn, loops);
}

void OrbTimer::cancel() {
    active = false;
    finished = true;
    if (manager && _inManager) {
        manager->remove(this);
        _inManager = false;
    }
}

void OrbTimer::update(double elapsed) {
    _timeCounter += elapsed;
    // A huge step or a tiny loop time completes a bounded number of loops per update and drops
    // the rest of the time, instead of looping without end.
    constexpr int32_t kMaxLoopsPerUpdate = 1024;
    for (int32_t steps = 0; _timeCounter >= time && active && !finished; ++steps) {
        if (steps == kMaxLoopsPerUpdate) {
            _timeCounter = 0;
            break;
        }
        // The remainder carries over: with time 0.5, a counter at 0.3 and a step of 0.9, two loops
        // complete and 0.2 stays.
        _timeCounter -= time;
        ++_loopsCounter;
        if (loops > 0 && _loopsCounter >= loops) finished = true;
        // A loop of no time without end would complete forever: one loop per update.
        if (time <= 0 && loops <= 0) break;
    }
}

void OrbTimer::onLoopFinished() {
    // Cancelling drops the manager's reference, which may be the last one.
    rt::Ref<OrbTimer> keep(this);
    // Cancelling comes before the call so that the function can start the timer again; afterwards
    // it would undo that restart.
    if (finished) cancel();
    if (!onComplete.isNull()) rt::callValue(onComplete, rt::Value(keep));
}

void OrbTimer::destroy() { onComplete = rt::Value(); }

RT_REFLECT(OrbTimer, "orb.util.OrbTimer", rt::Object) {
    r.construct([](rt::Args a) { return rt::make<OrbTimer>(rt::Ref<OrbTimerManager>(a.object<OrbTimerManager>(0))); });
    r.field("manager", &OrbTimer::manager);
    r.field("time", &OrbTimer::time);
    r.field("loops", &OrbTimer::loops);
    r.field("active", &OrbTimer::active);
    r.field("finished", &OrbTimer::finished);
    r.property("timeLeft", &OrbTimer::get_timeLeft);
    r.property("elapsedTime", &OrbTimer::get_elapsedTime);
    r.property("loopsLeft", &OrbTimer::get_loopsLeft);
    r.property("elapsedLoops", &OrbTimer::get_elapsedLoops);
    r.property("progress", &OrbTimer::get_progress);
    r.field("_timeCounter", &OrbTimer::_timeCounter);
    r.field("_loopsCounter", &OrbTimer::_loopsCounter);
    r.field("_inManager", &OrbTimer::_inManager);
    r.functionField("onComplete", &OrbTimer::onComplete);
    // These defaults repeat those of the C++ declarations and have to change with them.
    r.method("start", &OrbTimer::start, {1.0, rt::Value(), 1});
    r.method("reset", &OrbTimer::reset, {-1.0});
    r.method("cancel", &OrbTimer::cancel);
    r.method("update", &OrbTimer::update);
    r.method("destroy", &OrbTimer::destroy);
    r.method("onLoopFinished", &OrbTimer::onLoopFinished);
    r.staticField("globalManager", &OrbTimer::globalManager);
}
