#include "backend/ui/VorpaUIEvent.h"

#include "runtime/ClassInfo.h"

// Scripts name the interface; its one operation is reached on the receivers themselves.
[[maybe_unused]] static const bool registered = [] {
    rt::ClassInfo::add(rt::make<rt::ClassInfo>("backend.ui.VorpaUIEvent", nullptr));
    return true;
}();
