/*
 * Registers the class with reflection, constructing it through Window's shared argument reader.
 */
#include "orb/system/debug/watch/Tracker.h"

RT_REFLECT(Tracker, "orb.system.debug.watch.Tracker", Watch) {
    r.construct(&Window::fromArgs<Tracker>);
}
