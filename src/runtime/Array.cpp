#include "runtime/Array.h"

#include <algorithm>
#include <string>

#include "runtime/Error.h"
#include "runtime/ScriptChanges.h"

namespace rt {

void Array::makeRoom(size_t size) {
    if (size <= items.capacity()) return;
    const size_t room = std::max(size, 2 * items.capacity());
    ScriptMemory::checkItems(room, sizeof(Value));
    charge_.set(ValuePool::pooledBytes(room * sizeof(Value)));
    items.reserve(room);
}

// The room the entries take now of the pool, when a script call made it.
void Array::charge() { charge_.set(ValuePool::pooledBytes(items.capacity() * sizeof(Value))); }

void Array::set(int32_t index, Value v) {
    if (index < 0) return;
    const auto at = static_cast<size_t>(index);
    // One entry set, or one added at the end, is a change of that entry; past the end, of the
    // entries between as well.
    const ScriptChanges::Change change(this, index, items.size());
    if (at >= items.size()) {
        if (index >= kMaxGrowth) throw Error(Value("Array index out of range: " + std::to_string(index)));
        makeRoom(at + 1);
        items.resize(at + 1);
    }
    items[at] = std::move(v);
}

}  // namespace rt
