#include "orb/group/OrbGroupMembership.h"

#include <algorithm>

namespace {

size_t hashOf(const rt::Object* object, size_t mask) {
    // Fibonacci hashing of the address; the low bits are alignment.
    return static_cast<size_t>((reinterpret_cast<uintptr_t>(object) >> 4) * 0x9E3779B97F4A7C15ull) & mask;
}

}  // namespace

void OrbGroupMembership::sync(rt::Array& array) {
    if (seenArray_ != &array || array.items.size() != seenSize_) rebuild(array);
}

bool OrbGroupMembership::contains(rt::Array& array, const rt::Object* object) {
    sync(array);
    if (table_.empty() || table_[find(object)].object != object) return false;
    // A script may have written a slot in place, which leaves the size as it was: a member the
    // table still lists may be gone, and its address taken by a new object since.
    const auto held = [object](const rt::Value& slot) { return slot.rawObject() == object; };
    if (std::any_of(array.items.begin(), array.items.end(), held)) return true;
    rebuild(array);
    return false;
}

bool OrbGroupMembership::hasNullSlot(rt::Array& array) {
    sync(array);
    return filledSlots_ < array.items.size();
}

void OrbGroupMembership::entered(rt::Array& array, const rt::Object* object) {
    if (object) {
        ++filledSlots_;
        addSlot(object);
    }
    seen(array);
}

void OrbGroupMembership::left(rt::Array& array, const rt::Object* object) {
    if (object) {
        --filledSlots_;
        removeSlot(object);
    }
    seen(array);
}

void OrbGroupMembership::seen(rt::Array& array) {
    seenArray_ = &array;
    seenSize_ = array.items.size();
}

void OrbGroupMembership::rebuild(rt::Array& array) {
    std::fill(table_.begin(), table_.end(), Cell{});
    objects_ = 0;
    filledSlots_ = 0;
    for (const rt::Value& slot : array.items) {
        if (slot.isNull()) continue;
        ++filledSlots_;
        if (const rt::Object* object = slot.rawObject()) addSlot(object);
    }
    seen(array);
}

size_t OrbGroupMembership::find(const rt::Object* object) const {
    const size_t mask = table_.size() - 1;
    size_t i = hashOf(object, mask);
    while (table_[i].object && table_[i].object != object) i = (i + 1) & mask;
    return i;
}

void OrbGroupMembership::grow() {
    std::vector<Cell> old(std::max<size_t>(16, table_.size() * 2));
    old.swap(table_);
    for (const Cell& cell : old)
        if (cell.object) table_[find(cell.object)] = cell;
}

void OrbGroupMembership::reserve(size_t objects) {
    while (objects * 2 > table_.size()) grow();
}

void OrbGroupMembership::addSlot(const rt::Object* object) {
    if ((objects_ + 1) * 2 > table_.size()) grow();
    Cell& cell = table_[find(object)];
    if (!cell.object) {
        cell.object = object;
        ++objects_;
    }
    ++cell.slots;
}

void OrbGroupMembership::removeSlot(const rt::Object* object) {
    if (table_.empty()) return;
    const size_t mask = table_.size() - 1;
    size_t hole = find(object);
    if (table_[hole].object != object || --table_[hole].slots > 0) return;
    // Backward-shift deletion: move later cells of the probe run into the hole when their home
    // cell is not cyclically between the hole and them.
    table_[hole] = Cell{};
    --objects_;
    for (size_t i = (hole + 1) & mask; table_[i].object; i = (i + 1) & mask) {
        const size_t home = hashOf(table_[i].object, mask);
        const bool stays = hole <= i ? (hole < home && home <= i) : (hole < home || home <= i);
        if (stays) continue;
        table_[hole] = table_[i];
        table_[i] = Cell{};
        hole = i;
    }
}
