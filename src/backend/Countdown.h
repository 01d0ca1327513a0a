#pragma once

#include <cstdint>

#include "runtime/Enum.h"

// The ticks of the count-in before a song, in the order they come.
enum class Countdown : uint8_t { THREE, TWO, ONE, GO, START };
RT_DECLARE_ENUM(Countdown);
