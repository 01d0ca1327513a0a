#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rt {

// The nodes of a graph of objects that something outside it keeps, or that such a node reaches.
// `holders[i]` counts what holds node i (its references, less any the caller counts as none), and
// `forEachHeld(i, visit)` calls `visit` with the index of each node that node i holds, once per
// hold: the graph's own holds are taken off, and what is left is held from outside. A node left
// out is held only by cycles among the others left out.
template <class ForEachHeld>
std::vector<bool> reachedFromOutside(std::vector<int64_t> holders, ForEachHeld&& forEachHeld) {
    for (size_t i = 0; i < holders.size(); ++i) forEachHeld(i, [&](size_t held) { --holders[held]; });
    std::vector<bool> kept(holders.size(), false);
    std::vector<size_t> pending;
    for (size_t i = 0; i < holders.size(); ++i)
        if (holders[i] > 0) {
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
