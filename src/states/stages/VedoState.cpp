/*
 * Registers the state names with the runtime, in the enum's own order.
 */
#include "states/stages/VedoState.h"

RT_ENUM(VedoState, "states.stages.VedoState", "STATE_DEFAULT", "STATE_PRE_RAISE", "STATE_RAISE", "STATE_READY",
        "STATE_LOWER");
