#include "quorvex/rune/ErrorSeverity.h"

namespace quorvex::rune {

RT_ENUM(ErrorSeverity, "quorvex.rune.ErrorSeverity", "NONE", "WARN", "ERROR", "FATAL");

}  // namespace quorvex::rune
