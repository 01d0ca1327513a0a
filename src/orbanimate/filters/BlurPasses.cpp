/*
 * Builds vertex programs that pass on shifted texture coordinates, and sets up the shared blur
 * shader for one pass at a time. An angle and a distance become whole-pixel offsets, which the
 * vertex program divides by the texture size.
 */
#include "orbanimate/filters/BlurPasses.h"

#include <cmath>
#include <numbers>

#include "platform/filters/BlurFilter.h"
#include "platform/filters/GlowFilter.h"

namespace blur_passes {

std::string offsetVertexSource(std::string_view coords) {
    return std::string(R"(attribute vec4 openfl_Position;
attribute vec2 openfl_TextureCoord;
varying vec2 openfl_TextureCoordv;
varying vec4 textureCoords;
uniform mat4 openfl_Matrix;
uniform vec2 openfl_TextureSize;
uniform vec2 offset;

void main(void)
{
	openfl_TextureCoordv = openfl_TextureCoord;
	vec2 step = offset / openfl_TextureSize;
	textureCoords = )") + std::string(coords) + R"(;
	gl_Position = openfl_Matrix * openfl_Position;
}
)";
}

const std::string& bevelVertexSource() {
    static const std::string source =
        offsetVertexSource("vec4(openfl_TextureCoord - step, openfl_TextureCoord + step)");
    return source;
}

double offsetX(double angle, double distance) {
    // Distance 4 at 45 degrees gives 2.83, cut to 2; at 225 degrees it gives -2.83, cut to -2.
    return std::trunc(std::cos(std::numbers::pi * angle / 180) * distance);
}

double offsetY(double angle, double distance) {
    return std::trunc(std::sin(std::numbers::pi * angle / 180) * distance);
}

platform::Shader& pass(int pass, int horizontal, double blurX, double blurY, double strength) {
    platform::Shader& shader = platform::GlowFilter::blurAlphaShader();
    // With `horizontal` 2, passes 0 and 1 blur along x and pass 2 is the first along y.
    // Subtracting `horizontal` starts the vertical radii again from the first.
    if (pass < horizontal)
        shader.parameter("uRadius")->value = {platform::BlurFilter::radiusOf(blurX, pass), 0.0};
    else
        shader.parameter("uRadius")->value = {0.0, platform::BlurFilter::radiusOf(blurY, pass - horizontal)};
    shader.parameter("uColor")->value = {1.0, 1.0, 1.0, 1.0};
    shader.parameter("uStrength")->value = {strength};
    shader.parameter("uInner")->value = {0.0};
    return shader;
}

}  // namespace blur_passes
