#pragma once

#include <cstdint>

#include "runtime/Ref.h"

namespace rt {

// Marks an object as walked by one kind of walk (a bit of the object's own `marks`) for the
// mark's lifetime, and holds the object for the walk, which runs code (members' steps, scripts)
// that may let go of it. False when the object already was being walked so: an object that
// reaches itself through what it walks (a script can put a group among its own members, at any
// depth) is then walked once instead of without end.
class WalkMark {
public:
    WalkMark(Object& walked, uint8_t& marks, uint8_t kind) noexcept
        : held_(&walked), marks_(marks), kind_(kind), entered_(!(marks & kind)) {
        marks_ |= kind_;
    }
    ~WalkMark() {
        if (entered_) marks_ &= static_cast<uint8_t>(~kind_);
    }
    WalkMark(const WalkMark&) = delete;
    WalkMark& operator=(const WalkMark&) = delete;
    explicit operator bool() const noexcept { return entered_; }

private:
    Ref<Object> held_;
    uint8_t& marks_;
    uint8_t kind_;
    bool entered_;
};

}  // namespace rt
