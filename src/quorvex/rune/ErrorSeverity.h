#pragma once

#include "runtime/Enum.h"

namespace quorvex::rune {

// The severity of a script log line.
enum class ErrorSeverity { NONE, WARN, ERROR, FATAL };
RT_DECLARE_ENUM(ErrorSeverity);

}  // namespace quorvex::rune
