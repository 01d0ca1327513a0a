/*
 * Passes script failures to their host and traces calls to functions of ended scripts, swallowing
 * whatever the reporting itself raises.
 */
#include "runtime/ScriptDoor.h"

#include "runtime/Function.h"
#include "runtime/Log.h"

namespace rt {

Error ScriptDoor::outOfMemory() { return Error(Value(std::string("Script ran out of memory"))); }

void ScriptDoor::report(ScriptHost& host, const Error& failure) noexcept {
    try {
        host.reportLaterFailure(failure);
    } catch (...) {
    }
}

void ScriptDoor::tellLetGo(const std::string& function) {
    try {
        // The text is joined inside the try, so an allocation failure while building it is
        // swallowed too.
        callValue(Log::trace(),
                  Value("The function " + function + " of a script that has ended was called: it does nothing"), Value());
    } catch (...) {
    }
}

}  // namespace rt
