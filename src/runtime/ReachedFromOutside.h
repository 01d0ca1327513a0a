#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rt {

// The nodes of a graph of objects that something outside it keeps, or that such a node reaches:
// `outside[i]` is what holders outside the graph keep of node i (its count less the holds of the
// graph's nodes), and `forEachHeld(i, visit)` calls `visit` with the index of each node that node i
// holds. A node left out is held only by cycles among the others left out.
template <class ForEachHeld>
std::vector<bool> reachedFromOutside(const std::vector<int64_t>& outside, ForEachHeld&& forEachHeld) {
    std::vector<bool> kept(outside.size(), false);
    std::vector<size_t> pending;
    for (size_t i = 0; i < outside.size(); ++i)
        if (outside[i] > 0) {
            kept[i] = true;
            pending.push_back(i);
        }
    while (!pending.empty()) {
        const size_t i = pending.back();
        pending.pop_back();
        forEachHeld(i, [&](size_t held) {
            if (!kept[held]) {
                kept[held] = true;
                pending.push_back(held);
            }
        });
    }
    return kept;
}

}  // namespace rt
