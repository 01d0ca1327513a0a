#include "runtime/ScriptBudget.h"

#include "runtime/Numbers.h"

namespace rt {

std::string ScriptBudget::message() { return "Script call took too long (more than " + formatFloat(seconds) + " s)"; }

}  // namespace rt
