#include "orb/input/IOrbInput.h"

#include "runtime/ClassInfo.h"

// Scripts test objects against the interface by name; it has no members of its own to reach.
[[maybe_unused]] static const bool registered = [] {
    rt::addInterface<IOrbInput>("orb.input.IOrbInput");
    return true;
}();
