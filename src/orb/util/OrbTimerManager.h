#pragma once

#include <vector>

#include "orb/OrbBasic.h"

class OrbTimer;

// Holds the running timers and counts them once per step. All timers are counted before any
// completion function runs; the functions then run in list order.
class OrbTimerManager : public OrbBasic {
    RT_CLASS(OrbTimerManager);

public:
    OrbTimerManager();

    // The timers to count (an array of OrbTimer).
    rt::Ref<rt::Array> _timers;

    void update(double elapsed) override;
    // Appends without checking for a timer already there.
    void add(OrbTimer* timer);
    // Takes the first occurrence out by moving the last timer into its place.
    void remove(OrbTimer* timer);
    // Empties the list (at every state switch). The timers keep their state, except that they
    // count as outside the list again, so a timer kept across the switch can be started anew.
    void clear();
    // Runs every active timer with a finite loop count to its end.
    void completeAll();
    void forEach(const rt::Value& function);
    void destroy() override;

private:
    // Timers that completed a loop in the current step; kept to reuse its storage.
    std::vector<rt::Ref<OrbTimer>> looped_;
};
