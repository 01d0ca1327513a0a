#include "runtime/Array.h"

#include <string>

#include "runtime/Error.h"

namespace rt {

void Array::set(int32_t index, Value v) {
    if (index < 0) return;
    const auto at = static_cast<size_t>(index);
    if (at >= items.size()) {
        if (index >= kMaxGrowth) throw Error(Value("Array index out of range: " + std::to_string(index)));
        items.resize(at + 1);
    }
    items[at] = std::move(v);
}

}  // namespace rt
