#include "orb/input/IOrbInput.h"

#include "runtime/ClassInfo.h"

// Scripts name the interface; it has no members of its own to reach.
[[maybe_unused]] static const bool registered = [] {
    rt::ClassInfo::add(rt::make<rt::ClassInfo>("orb.input.IOrbInput", nullptr));
    return true;
}();
