/*
 * Registers gfGroup so the tank stage's soldiers can find it by name.
 */
#include "TankHost.h"

RT_REFLECT(TankHost, "tests.stages.TankHost", SongHost) {
    r.field("gfGroup", &TankHost::gfGroup);
}
