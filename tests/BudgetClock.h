#pragma once

#include "runtime/ScriptBudget.h"

// The scripts' time budget on a clock of the test's own for as long as this lives: each reading
// moves it on by `stepMs`, so a call that never ends runs out of its budget within a few looks.
class BudgetClock {
public:
    explicit BudgetClock(double stepMs) {
        rt::ScriptBudget::clock = [this, stepMs] { return now_ += stepMs; };
    }
    ~BudgetClock() { rt::ScriptBudget::clock = nullptr; }
    BudgetClock(const BudgetClock&) = delete;
    BudgetClock& operator=(const BudgetClock&) = delete;

    // Moves the clock on without a reading, as a slow piece of work would.
    void advance(double ms) { now_ += ms; }
    double now() const { return now_; }

private:
    double now_ = 0;
};
