#pragma once

#include <cstdint>

#include "runtime/Enum.h"

// Where the street stage's spray can is: at rest, flying at the player, shot, or hitting him.
enum class SpraycanState : uint8_t { WAITING, ARCING, SHOT, IMPACTED };
RT_DECLARE_ENUM(SpraycanState);
