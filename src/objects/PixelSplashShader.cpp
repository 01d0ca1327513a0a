/*
 * Makes the splash program by editing the palette's fragment source as text, then offers the same
 * block arithmetic on the CPU through blockCorner. The two have to be changed together to keep
 * giving the same coordinate.
 */
#include "objects/PixelSplashShader.h"

#include <cmath>
#include <string>

namespace {

// The palette's program reading the texture at the corner of each fragment's block.
std::string blockSampled(std::string source) {
    // Matched character for character: a texture read spelled differently in the palette's source
    // would stay unblocked.
    static const std::string read = "orb_texture2D(bitmap, openfl_TextureCoordv)";
    static const std::string blockRead = "orb_texture2D(bitmap, blockCorner(openfl_TextureCoordv))";
    for (size_t at = source.find(read); at != std::string::npos; at = source.find(read, at + blockRead.size()))
        source.replace(at, read.size(), blockRead);
    // GLSL needs the uniform and function declared before main uses them.
    source.insert(source.find("void main"), R"(uniform vec2 uBlocksize;

vec2 blockCorner(vec2 coord)
{
	vec2 blocks = openfl_TextureSize / uBlocksize;
	return floor(coord * blocks) / blocks;
}

)");
    return source;
}

}  // namespace

PixelSplashShader::PixelSplashShader() {
    setGlFragmentSource(blockSampled(glFragmentSource()));
    bindStandardInputs();
    // The uniform exists only in the edited source, so the lookup comes after that source is set.
    uBlocksize = parameter("uBlocksize");
}

std::array<double, 2> PixelSplashShader::blockCorner(const std::array<double, 2>& coord,
                                                     const std::array<double, 2>& textureSize) const {
    std::array<double, 2> corner{};
    for (size_t axis = 0; axis < 2; ++axis) {
        const double size = axis < uBlocksize->value.size() ? uBlocksize->value[axis] : 0.0;
        // On a 60 texel axis with size 6 there are 10 blocks, so coordinate 0.25 becomes
        // floor(2.5) / 10 = 0.2.
        const double blocks = textureSize[axis] / size;
        corner[axis] = std::floor(coord[axis] * blocks) / blocks;
    }
    return corner;
}

RT_REFLECT(PixelSplashShader, "objects.PixelSplashShader", RGBPaletteShader) {
    using C = PixelSplashShader;
    r.construct([](rt::Args) { return rt::make<C>(); });
    r.field("uBlocksize", &C::uBlocksize);
}
