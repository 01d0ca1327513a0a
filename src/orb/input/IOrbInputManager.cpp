#include "orb/input/IOrbInputManager.h"

#include "runtime/ClassInfo.h"

// Scripts name the interface; its operations are reached on each manager's own class.
[[maybe_unused]] static const bool registered = [] {
    rt::ClassInfo::add(rt::make<rt::ClassInfo>("orb.input.IOrbInputManager", nullptr));
    return true;
}();
