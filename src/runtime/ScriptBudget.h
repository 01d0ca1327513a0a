#pragma once

#include <functional>
#include <string>

namespace rt {

// How long one call from the game into a script may run. Both script interpreters end a call
// that runs longer with the script error `message(seconds)`, and the game goes on. The time is read from
// `clock` (milliseconds, never decreasing) when one is set, else from the engine's clock; tests
// set a clock of their own.
struct ScriptBudget {
    static inline double seconds = 5;
    static inline std::function<double()> clock;

    // The error of a call that ran longer than `limit` seconds: "Script call took too long (more
    // than 5 s)".
    static std::string message(double limit);
};

}  // namespace rt
