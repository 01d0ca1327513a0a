/*
 * Wraps a class in a function that constructs a new instance on each call.
 */
#include "orb/util/PoolFactory.h"

#include "runtime/Error.h"

rt::Ref<rt::Function> PoolFactory::fromClass(const rt::ClassInfo* cls) {
    // Tested here so that a null class fails when the factory is made, not at its first call.
    if (!cls) rt::throwNullReference();
    return rt::makeFunction(cls->name(), 0, [cls](std::span<const rt::Value>) {
        return cls->construct(std::span<const rt::Value>());
    });
}

RT_REFLECT(PoolFactory, "orb.util._OrbPool.PoolFactory_Impl_", rt::Object) {
    r.staticMethod("fromClass", &PoolFactory::fromClass);
    r.staticMethod("fromFunction", &PoolFactory::fromFunction);
    r.staticMethod("getFunction", &PoolFactory::getFunction);
}
