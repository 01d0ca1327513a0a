#pragma once

#include <cstdint>

// When separation carries an object along with the object it collided with; a plain integer
// held per axis in OrbObject's `collisionXDrag` and `collisionYDrag`. Other values mean never.
struct OrbCollisionDragMode {
    static constexpr int32_t DRAG_NEVER = 0;
    static constexpr int32_t DRAG_ALWAYS = 1;
    // When the carrier is immovable.
    static constexpr int32_t DRAG_IF_IMMOVABLE = 2;
    // When the carrier is immovable or heavier.
    static constexpr int32_t DRAG_IF_HEAVIER = 3;
};
