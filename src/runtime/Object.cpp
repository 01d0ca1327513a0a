#include "runtime/Object.h"

#include "runtime/Value.h"

namespace rt {

// The construction, members' charge and watched flags and the charge sit in the padding after the
// count: every object stays the table pointer and eight bytes.
static_assert(sizeof(Object) == sizeof(void*) + 8);
static_assert(std::atomic<bool>::is_always_lock_free);

// Unregistered classes have no reflection data; RT_CLASS overrides this.
const ClassInfo* Object::classInfo() const { return nullptr; }

ValueKind Object::valueKind() const noexcept { return ValueKind::Instance; }

}  // namespace rt
