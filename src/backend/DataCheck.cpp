/*
 * Lets a number within its bounds through, and otherwise answers with the fallback after tracing
 * why.
 */
#include "backend/DataCheck.h"

#include <cmath>

#include "backend/GameLog.h"
#include "runtime/Numbers.h"

double DataCheck::number(const rt::Value& value, double fallback, double low, double high, const std::string& file,
                         const std::string& field) {
    if (value.isNull()) return fallback;
    // Anything but a number becomes NaN, which fails both comparisons below, so text, NaN and
    // out-of-range numbers share one reporting path. The bounds themselves are accepted.
    const double number = value.isNumber() ? value.toFloat() : NAN;
    if (number >= low && number <= high) return number;
    std::string given = value.toString();
    // A long text would flood the console: its start tells enough.
    if (given.size() > 40) given = given.substr(0, 40) + "...";
    report(file, "\"" + field + "\" is " + given + ", not a number from " + rt::formatFloat(low) + " to " +
                     rt::formatFloat(high) + "; " + rt::formatFloat(fallback) + " is used");
    return fallback;
}

void DataCheck::report(const std::string& file, const std::string& problem) { GameLog::trace(file + ": " + problem); }
