#pragma once

#include <string>

#include "quorvex/rune/RuneUsingClass.h"
#include "runtime/Reflect.h"

namespace quorvex::rune {

// The text and terminal colour of a severity; also extensions of severities through `using`.
class ErrorSeverityTools : public rt::Object, public RuneUsingClass {
    RT_CLASS(ErrorSeverityTools);

public:
    ErrorSeverityTools() = delete;

    // "UNKNOWN" for null, "" for NONE, else the severity's name.
    static std::string getPrefix(const rt::Value& level);
    // The 256-colour palette index of the severity (9 for NONE and for null).
    static int32_t getColor(const rt::Value& level);
    static rt::Value& usingTable();
};

}  // namespace quorvex::rune
