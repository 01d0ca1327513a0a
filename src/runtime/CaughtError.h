#pragma once

#include "runtime/Error.h"

namespace rt {

// The exception being handled, as an Error: itself, the message of any other standard exception,
// or a text saying it is of no known kind (a foreign one, such as a Lua error unwinding through
// native code). Only inside a handler; the exception itself stays the one being handled.
Error caughtError();

}  // namespace rt
