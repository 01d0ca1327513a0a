#include "orb/input/IOrbInputManager.h"

#include "runtime/ClassInfo.h"

// Scripts test objects against the interface by name; its operations are reached on each
// manager's own class.
[[maybe_unused]] static const bool registered = [] {
    rt::addInterface<IOrbInputManager>("orb.input.IOrbInputManager");
    return true;
}();
