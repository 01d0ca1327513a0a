#pragma once

#include <cstdint>

#include "orb/util/IOrbDestroyable.h"
#include "runtime/MadeBy.h"
#include "runtime/Numbers.h"
#include "runtime/Reflect.h"
#include "runtime/RunningScript.h"

class OrbTimerManager;

// A countdown that calls `onComplete` each time `time` seconds have passed, for `loops` loops (0:
// without end). Its manager counts it once per step while it is active.
class OrbTimer : public rt::Object, public IOrbDestroyable {
    RT_CLASS(OrbTimer);

public:
    // The game-wide manager, a plugin updated every step.
    static rt::Ref<OrbTimerManager> globalManager;

    // Without a manager the timer registers with the global one.
    explicit OrbTimer(rt::Ref<OrbTimerManager> manager = nullptr);

    rt::Ref<OrbTimerManager> manager;
    double time = 0;
    int32_t loops = 0;
    bool active = false;
    bool finished = false;
    rt::Value onComplete;
    double _timeCounter = 0;
    int32_t _loopsCounter = 0;
    bool _inManager = false;
    // The script that started the timer, whose log takes the failures of its function
    // (rt::RunningScript).
    rt::Ref<rt::Object> _script = rt::RunningScript::current();
    // Whom the game's count of the timer is for (out of scripts' reach).
    rt::MadeBy madeBy;
    rt::MadeBy* madeByRecord() noexcept override { return &madeBy; }

    double get_timeLeft() const { return time - _timeCounter; }
    double get_elapsedTime() const { return _timeCounter; }
    // Counts a script may have set to either end of the range: the difference stops at its ends.
    int32_t get_loopsLeft() const { return rt::saturatingAdd(loops, -int64_t(_loopsCounter)); }
    int32_t get_elapsedLoops() const { return _loopsCounter; }
    double get_progress() const { return time > 0 ? _timeCounter / time : 0; }

    // Starts or restarts: absolute time and loop count, cleared counters, in the manager once.
    OrbTimer* start(double time = 1, const rt::Value& onComplete = {}, int32_t loops = 1);
    // Restarts with the same function and loops; a negative time keeps the current one.
    OrbTimer* reset(double newTime = -1);
    // Stops the timer (finished) and takes it out of its manager.
    void cancel();
    // Counts time and completes the loops it covers; calls nothing.
    void update(double elapsed);
    // After a step that completed loops: cancels a finished timer, then calls `onComplete`.
    void onLoopFinished();
    // Drops the function only: a running timer keeps counting.
    void destroy() override;
};
