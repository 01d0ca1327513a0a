#pragma once

#include <cstdint>

#include "runtime/Array.h"

// What every object pool offers beyond taking and returning objects.
class IOrbPool {
public:
    virtual ~IOrbPool() = default;
    virtual void preAllocate(int32_t count) = 0;
    virtual rt::Ref<rt::Array> clear() = 0;
};
