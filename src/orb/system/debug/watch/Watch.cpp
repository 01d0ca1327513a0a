/*
 * Registers the class with reflection, constructing it through Window's shared argument reader.
 */
#include "orb/system/debug/watch/Watch.h"

RT_REFLECT(Watch, "orb.system.debug.watch.Watch", Window) {
    r.construct(&Window::fromArgs<Watch>);
}
