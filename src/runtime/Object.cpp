#include "runtime/Object.h"

namespace rt {

// Unregistered classes have no reflection data; RT_CLASS overrides this.
const ClassInfo* Object::classInfo() const { return nullptr; }

}  // namespace rt
