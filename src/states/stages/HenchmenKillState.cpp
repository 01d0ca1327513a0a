/*
 * Registers the enum and its case names, in declaration order.
 */
#include "states/stages/HenchmenKillState.h"

RT_ENUM(HenchmenKillState, "states.stages.HenchmenKillState", "WAIT", "KILLING", "SPEEDING_OFFSCREEN", "SPEEDING",
        "STOPPING");
