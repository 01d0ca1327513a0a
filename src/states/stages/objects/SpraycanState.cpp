/*
 * Registers the enum's names with the runtime, in declaration order.
 */
#include "states/stages/objects/SpraycanState.h"

RT_ENUM(SpraycanState, "states.stages.objects.SpraycanState", "WAITING", "ARCING", "SHOT", "IMPACTED");
