#pragma once

#include <algorithm>
#include <utility>
#include <vector>

namespace rt {

// A stable merge sort by `before(a, b)` (true: a goes strictly before b), the one sort for what a
// script can reach: its own comparator, or items whose order a script's values decide (a NaN time,
// a null where an object was). It only ever reads in bounds whatever `before` answers (an order
// or not, different each time), and sorts a copy that replaces the items once sorted, so a
// comparator that raises leaves them as they were and one that changes them meanwhile cannot make
// the sort read what is gone. The caller keeps the vector's owner alive across the sort.
template <class T, class Before>
void boundedSort(std::vector<T>& items, Before before) {
    const size_t n = items.size();
    if (n < 2) return;
    std::vector<T> from = items;
    std::vector<T> to(n);
    for (size_t width = 1; width < n; width *= 2) {
        for (size_t lo = 0; lo < n; lo += 2 * width) {
            const size_t mid = std::min(lo + width, n);
            const size_t hi = std::min(lo + 2 * width, n);
            size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi) to[k++] = std::move(before(from[j], from[i]) ? from[j++] : from[i++]);
            while (i < mid) to[k++] = std::move(from[i++]);
            while (j < hi) to[k++] = std::move(from[j++]);
        }
        from.swap(to);
    }
    items = std::move(from);
}

}  // namespace rt
