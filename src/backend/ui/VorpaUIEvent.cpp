#include "backend/ui/VorpaUIEvent.h"

#include "runtime/ClassInfo.h"

// Scripts test objects against the interface by name; its one operation is reached on the
// receivers themselves.
[[maybe_unused]] static const bool registered = [] {
    rt::addInterface<VorpaUIEvent>("backend.ui.VorpaUIEvent");
    return true;
}();
