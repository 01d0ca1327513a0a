#pragma once

#include <cstddef>

#include "runtime/ScriptMemory.h"

// The scripts' memory bound at `megabytes` for as long as this lives.
class MemoryLimit {
public:
    explicit MemoryLimit(size_t megabytes) : saved_(rt::ScriptMemory::limit) { rt::ScriptMemory::limit = megabytes << 20; }
    ~MemoryLimit() { rt::ScriptMemory::limit = saved_; }
    MemoryLimit(const MemoryLimit&) = delete;
    MemoryLimit& operator=(const MemoryLimit&) = delete;

private:
    size_t saved_;
};
