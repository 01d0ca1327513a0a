#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "runtime/ScriptMemory.h"
#include "runtime/Value.h"
#include "runtime/ValuePool.h"

namespace rt {

// Shared, growable list of values. Reads out of range give null; a write past the end grows the
// list, filling the gap with nulls; a write at a negative position is ignored. A write that would
// grow the list past `kMaxGrowth` entries (1 GiB of values) raises an error instead of taking
// the memory. Room a script call makes for entries is charged to the scripts' memory
// (ScriptMemory) before it is taken, and kept until the list goes.
class Array final : public Object, public PoolAllocated {
public:
    using CycleCollected = void;
    static constexpr int32_t kMaxGrowth = 1 << 26;

    Array() = default;
    Array(std::initializer_list<Value> items) : items(items) { charge(); }
    // (Outside a script's work nothing is charged: a parsed document's arrays pass no call.)
    explicit Array(std::vector<Value> items) : items(std::move(items)) {
        if (ScriptMemory::charging()) charge();
    }

    int32_t length() const noexcept { return static_cast<int32_t>(items.size()); }
    Value get(int32_t index) const noexcept {
        return index >= 0 && index < length() ? items[static_cast<size_t>(index)] : Value();
    }
    void set(int32_t index, Value v);
    void push(Value v) {
        if (items.size() == items.capacity()) makeRoom(items.size() + 1);
        items.push_back(std::move(v));
    }
    // Room for `size` entries: at least twice the room there was when it must grow.
    void makeRoom(size_t size);
    ValueKind valueKind() const noexcept override { return ValueKind::Array; }

    std::vector<Value> items;

private:
    void charge();
    ScriptMemory::Charge charge_;
};

}  // namespace rt
