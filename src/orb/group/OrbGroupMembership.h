#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/Array.h"

// Which objects a group's member array holds, so that `add` and `insert` refuse a second entry
// without walking the array, and whether the array has a null slot at all. It follows the
// group's own changes; before answering or following one, it reads the array again when it
// finds it replaced or resized by someone else (a script writing `members`, game code cutting
// slots). Reordering the array keeps it valid; a slot written in place is found out when the
// table lists an object the array no longer holds, which is checked whenever the table says an
// object is there. An open-addressed table of object addresses with their slot counts (`replace`
// may leave an object in two slots): no allocation once grown.
class OrbGroupMembership {
public:
    // Reads `array` again when it is not the array, or not of the size, last seen. Called before
    // the group changes the array.
    void sync(rt::Array& array);
    bool contains(rt::Array& array, const rt::Object* object);
    bool hasNullSlot(rt::Array& array);

    // The group's own changes, told after it made them: `object` now fills one more slot, or
    // one fewer, and the array has its new size.
    void entered(rt::Array& array, const rt::Object* object);
    void left(rt::Array& array, const rt::Object* object);
    // Makes room for `objects` distinct members, so that as many never grow the table.
    void reserve(size_t objects);

private:
    struct Cell {
        const rt::Object* object = nullptr;  // null: empty cell
        int32_t slots = 0;
    };
    std::vector<Cell> table_;  // size a power of two, at most half full
    size_t objects_ = 0;       // cells in use
    size_t filledSlots_ = 0;   // non-null slots of the array
    // Held, so that a later array cannot take its address while the set still describes it.
    rt::Ref<rt::Array> seenArray_;
    size_t seenSize_ = 0;

    void rebuild(rt::Array& array);
    void seen(rt::Array& array);
    size_t find(const rt::Object* object) const;
    void grow();
    void addSlot(const rt::Object* object);
    void removeSlot(const rt::Object* object);
};
