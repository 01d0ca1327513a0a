#pragma once

#include <cstdint>

#include "runtime/Enum.h"

// The phases of the limousine stage's henchmen sequence, in the order they run.
enum class HenchmenKillState : uint8_t { WAIT, KILLING, SPEEDING_OFFSCREEN, SPEEDING, STOPPING };
RT_DECLARE_ENUM(HenchmenKillState);
