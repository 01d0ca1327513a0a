#pragma once

#include <string>

#include "Canvas.h"

// The engine's default pictures, drawn from their rules.
namespace Pictures {

// The five-piece emblem on a size × size canvas; `bottomLeft` is the lower-left corner's colour.
Canvas emblem(int size, uint32_t bottomLeft);
// Three grey button faces of 80 × 20 with black outlines, stacked top to bottom.
Canvas button();
// 17 tiles of 32 × 32 side by side; tile t holds white where `inside(t, dx, dy)` holds for the
// pixel centre's offset from the tile centre.
Canvas transitionTiles(bool (*inside)(int t, double dx, double dy));
bool circleTile(int t, double dx, double dy);
bool diamondTile(int t, double dx, double dy);
bool squareTile(int t, double dx, double dy);
Canvas diagonalGradient();
// The virtual pad sheet, 399 × 183, laid out as `virtualPadFrames` lists.
Canvas virtualPad();
// The frame list of the virtual pad sheet: "name = x y w h" lines.
std::string virtualPadFrames();
Canvas logoLight();
Canvas logoCorners();
Canvas cursor();

}  // namespace Pictures
