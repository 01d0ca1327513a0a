#pragma once

#include <cstdint>

#include "runtime/Enum.h"

// The street stage's girlfriend on the speaker: dancing, waiting for her animation to end before
// raising the knife, raising it, holding it ready, lowering it.
enum class VedoState : uint8_t { STATE_DEFAULT, STATE_PRE_RAISE, STATE_RAISE, STATE_READY, STATE_LOWER };
RT_DECLARE_ENUM(VedoState);
