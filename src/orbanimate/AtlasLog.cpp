/*
 * Sends the message to the log, or drops it without one.
 */
#include "orbanimate/AtlasLog.h"

#include "orb/OrbG.h"
#include "orb/system/frontEnds/LogFrontEnd.h"

void atlasError(const std::string& message) {
    if (OrbG::log) OrbG::log->error(rt::Value(message));
}
