// A runtime shader (a mod's GLSL text with its pragmas) in a shader filter post-processes what a
// camera drew, read back from the GL frame.
#include <cstdlib>

#include "CameraFixture.h"
#include "orb/addons/display/OrbRuntimeShader.h"
#include "platform/filters/ShaderFilter.h"
#include "runtime/Array.h"

namespace {

// Compares two colours byte by byte and allows a difference of 2 in each, since shader results are
// rounded on the way back to 8 bits.
bool near(uint32_t got, uint32_t expected) {
    for (int shift : {0, 8, 16, 24})
        if (std::abs(int((got >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > 2) return false;
    return true;
}

}  // namespace

TEST_F(CameraFixture, RuntimeShaderFilterInvertsTheCameraImage) {
    auto camera = rt::make<OrbCamera>(0, 0, 32, 24);
    window(camera);
    auto shader = rt::make<OrbRuntimeShader>(R"(#pragma header
uniform float amount;
void main()
{
	vec4 color = orb_texture2D(bitmap, openfl_TextureCoordv);
	gl_FragColor = vec4(mix(color.rgb, vec3(color.a) - color.rgb, amount), color.a);
})");
    // At 1 the mix yields the inverted colour alone.
    shader->setFloat("amount", 1.0);
    auto filters = rt::make<rt::Array>();
    filters->push(rt::Value(rt::make<platform::ShaderFilter>(shader)));
    camera->setFilters(rt::Value(filters));
    camera->update(1.0 / 60);

    camera->canvas->graphics()->clear();
    camera->fill(0x204080, true, 1.0);
    platform::Graphics& g = *camera->canvas->graphics();
    // White covers the left half only, so one frame gives two different colours to check.
    g.beginFill(0xFFFFFF);
    g.drawRect(0, 0, 16, 24);
    g.endFill();
    camera->render();
    camera->drawFX();
    auto image = app->readFrame();
    // Read after the frame was drawn, so that errors from using the shader would show as well.
    EXPECT_EQ(shader->lastError(), "");
    EXPECT_TRUE(near(image->getPixel32(4, 12), 0xFF000000)) << std::hex << image->getPixel32(4, 12);
    // Each channel is taken from 0xFF: 0x20 gives 0xDF, 0x40 gives 0xBF and 0x80 gives 0x7F.
    EXPECT_TRUE(near(image->getPixel32(24, 12), 0xFFDFBF7F)) << std::hex << image->getPixel32(24, 12);
}
