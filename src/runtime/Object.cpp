#include "runtime/Object.h"

#include "runtime/Value.h"

namespace rt {

// Unregistered classes have no reflection data; RT_CLASS overrides this.
const ClassInfo* Object::classInfo() const { return nullptr; }

ValueKind Object::valueKind() const noexcept { return ValueKind::Instance; }

}  // namespace rt
