#pragma once

#include <string>

#include "orb/system/debug/TooltipOverlay.h"
#include "runtime/Array.h"

// The registry of tooltips: makes overlays for display objects, keeps them in one container
// (set by `init`, which must come first) and removes them again.
class Tooltip : public rt::Object {
    RT_CLASS(Tooltip);

public:
    // The overlays made by `add`, in creation order.
    static rt::Ref<rt::Array> _tooltips;
    static rt::Ref<platform::Sprite> _container;

    static void init(const rt::Ref<platform::Sprite>& container);
    // A new overlay for the object, fitted to its text, in the container; fails without one.
    static rt::Ref<TooltipOverlay> add(const rt::Ref<platform::Sprite>& owner, const std::string& text);
    // Destroys the first overlay of that very owner; false when there is none.
    static bool remove(const rt::Ref<platform::Sprite>& owner);
};
