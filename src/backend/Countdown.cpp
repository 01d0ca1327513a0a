/*
 * Registers the enum's names with the runtime, in declaration order.
 */
#include "backend/Countdown.h"

RT_ENUM(Countdown, "backend.Countdown", "THREE", "TWO", "ONE", "GO", "START");
