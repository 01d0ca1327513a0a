#include "runtime/ScriptBudget.h"

#include "runtime/Numbers.h"

namespace rt {

std::string ScriptBudget::message(double limit) {
    return "Script call took too long (more than " + formatFloat(limit) + " s)";
}

}  // namespace rt
