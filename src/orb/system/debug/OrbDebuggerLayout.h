#pragma once

#include <cstdint>

#include "runtime/Enum.h"

// The names of the debugger's window layouts, taken by `OrbG.debugger.setLayout`.
enum class OrbDebuggerLayout : uint8_t { STANDARD, MICRO, BIG, TOP, LEFT, RIGHT };
RT_DECLARE_ENUM(OrbDebuggerLayout);
