#pragma once

#include <string>
#include <string_view>

#include "platform/display/Shader.h"

// What the bevel and gradient filters share: the whole-pixel offset of their effect along an angle,
// their separable alpha-blur passes through the platform glow's blur shader, and the bevels'
// vertex program.
namespace blur_passes {

// (cos, sin) of `angle` degrees times `distance`, each truncated toward zero.
double offsetX(double angle, double distance);
double offsetY(double angle, double distance);

// The blur shader for pass `pass` of `horizontal` + `vertical` passes: horizontal passes first,
// the radius halving every second pass. Its alpha is multiplied by `strength`.
// A vertex program that also hands on the varying `textureCoords`, computed by `coords` from
// `openfl_TextureCoord` and `step`, the uniform `offset` (pixels) in texture units.
std::string offsetVertexSource(std::string_view coords);
// The bevels': the texture coordinates one offset behind (xy) and one ahead (zw).
const std::string& bevelVertexSource();

platform::Shader& pass(int pass, int horizontal, double blurX, double blurY, double strength);

}  // namespace blur_passes
