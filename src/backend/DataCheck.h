#pragma once

#include <string>

#include "runtime/Value.h"

// Numbers read from data files (charts, stages, characters, weeks, dialogue), checked where they
// are used: a value given but not a number within its range is reported on the console, naming
// the file and the field, and the fallback takes its place. A value not given (null) takes the
// fallback silently, since the files leave out what they do not change.
class DataCheck {
public:
    DataCheck() = delete;

    // `value` when it is a number from `low` to `high`, else `fallback`.
    static double number(const rt::Value& value, double fallback, double low, double high, const std::string& file,
                         const std::string& field);
    // One console line: "<file>: <problem>".
    static void report(const std::string& file, const std::string& problem);
};
