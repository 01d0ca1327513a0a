#pragma once

#include "Canvas.h"

// The editor widgets' pictures: two frames side by side (off and on, or normal and pressed).
namespace WidgetPictures {

Canvas checkbox();          // 32 × 16: an empty box, a ticked box
Canvas radio();             // 32 × 16: an empty ring, a ring with a dot
Canvas arrow(bool up);      // 48 × 18: a scroll button pointing up or down, normal and pressed
Canvas dropdownButton();    // 40 × 20: a button with a downward triangle, normal and pressed
Canvas stepper(bool plus);  // 32 × 16: a button with a plus or a minus, normal and pressed

}  // namespace WidgetPictures
