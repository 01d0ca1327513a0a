#pragma once

#include "orb/util/IOrbDestroyable.h"

// A pooled value that knows its pool: `put` hands it back there.
class IOrbPooled : public IOrbDestroyable {
public:
    virtual void put() = 0;
};
