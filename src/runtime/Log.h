#pragma once

#include <string>

#include "runtime/Reflect.h"

namespace rt {

// The program's trace output. `trace()` holds a replaceable function of the traced value and its
// position record (`fileName`, `lineNumber`, `customParams`); the default writes one line to
// standard output. Only statics; an Object so that scripts find it by name.
class Log final : public Object {
    RT_CLASS(Log);

public:
    Log() = delete;

    static Value& trace();
    // The default line: "fileName:lineNumber: " when the record names a file, the value's text,
    // then ", " and the text of each custom parameter.
    static std::string formatOutput(const Value& value, const Value& infos);
};

}  // namespace rt
