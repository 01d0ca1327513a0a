#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "orb/util/IOrbDestroyable.h"
#include "runtime/Reflect.h"
#include "runtime/Weak.h"

class OrbAnimationController;

// What every animation of a sprite has: the controller that owns it, its name (the key under
// which the controller keeps it) and the index of the frame it currently selects.
class OrbBaseAnimation : public rt::Object, public IOrbDestroyable {
    RT_CLASS(OrbBaseAnimation);

public:
    OrbBaseAnimation(OrbAnimationController* parent, std::optional<std::string> name);

    // Not owned; the controller clears it when the animation is destroyed.
    rt::Weak<OrbAnimationController> parent;
    std::optional<std::string> name;
    // Index in the sprite's frame collection.
    int32_t curIndex = 0;

    // Stores the index and, while this is the controller's current animation, shows that frame.
    virtual int32_t set_curIndex(int32_t index);
    // Drops the controller and the name.
    void destroy() override;
    // Advances by time; the base has nothing to advance.
    virtual void update(double elapsed);
    // A copy for another controller; the base makes none.
    virtual rt::Ref<OrbBaseAnimation> clone(OrbAnimationController* newParent);
};
