#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "runtime/Value.h"
#include "runtime/ValuePool.h"

namespace rt {

// Shared, growable list of values. Reads out of range give null; a write past the end grows the
// list, filling the gap with nulls; a write at a negative position is ignored. A write that would
// grow the list past `kMaxGrowth` entries (1 GiB of values) raises an error instead of taking
// the memory.
class Array final : public Object, public PoolAllocated {
public:
    using CycleCollected = void;
    static constexpr int32_t kMaxGrowth = 1 << 26;

    Array() = default;
    Array(std::initializer_list<Value> items) : items(items) {}
    explicit Array(std::vector<Value> items) : items(std::move(items)) {}

    int32_t length() const noexcept { return static_cast<int32_t>(items.size()); }
    Value get(int32_t index) const noexcept {
        return index >= 0 && index < length() ? items[static_cast<size_t>(index)] : Value();
    }
    void set(int32_t index, Value v);
    void push(Value v) { items.push_back(std::move(v)); }
    ValueKind valueKind() const noexcept override { return ValueKind::Array; }

    std::vector<Value> items;
};

}  // namespace rt
