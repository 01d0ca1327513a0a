#pragma once

#include <string>

#include "Canvas.h"

// The debugger overlay's icons, cursors and window handle: white shapes with soft edges on a
// transparent background, unless said otherwise.
namespace DebuggerPictures {

Canvas orb();            // 12 × 12: the engine logo in colour
Canvas drawDebug();      // 11 × 11: a wire-frame cube
Canvas log();            // 11 × 11: five lines of text
Canvas stats();          // 11 × 11: three rising bars
Canvas watch();          // 11 × 11: a magnifying glass
Canvas bitmapLog();      // 11 × 11: a paint brush
Canvas console();        // 11 × 11: a prompt chevron
Canvas arrow(bool left); // 11 × 11: a solid triangle
Canvas closeButton();    // 8 × 8: a diagonal cross
Canvas interactive();    // 11 × 11: a pen with a grey tip
Canvas windowHandle();   // 10 × 10: black and white stripes in the lower-right triangle, alpha 166
Canvas minimize();       // 10 × 10: four arrows pointing in
Canvas maximize();       // 10 × 10: four arrows pointing out
Canvas cursorCross();    // 11 × 11: a cross-hair
Canvas mover();          // 11 × 11: a four-way move sign
Canvas eraser();         // 11 × 11: a tilted eraser, upper half filled
Canvas transform();      // 11 × 11: a square with three corner handles
Canvas scaleArrow(int direction);  // 10 × 10: double-headed arrow; 0 vertical, 1 horizontal, 2 diagonal
Canvas rotate();         // 10 × 10: an open ring with an arrowhead

}  // namespace DebuggerPictures
