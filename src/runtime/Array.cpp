#include "runtime/Array.h"

namespace rt {

void Array::set(int32_t index, Value v) {
    if (index < 0) return;
    const auto at = static_cast<size_t>(index);
    if (at >= items.size()) items.resize(at + 1);
    items[at] = std::move(v);
}

}  // namespace rt
