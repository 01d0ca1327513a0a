#include <vector>

#include "CameraFixture.h"
#include "orb/graphics/tile/OrbGraphicsShader.h"
#include "platform/filters/BlurFilter.h"
#include "runtime/Array.h"
#include "runtime/ClassInfo.h"

namespace {

// Written as mods write them: the graphics shader's names, straight colour.
const char* kInvertColours = R"(varying vec2 openfl_TextureCoordv;
uniform sampler2D bitmap;

void main()
{
	vec4 color = texture2D(bitmap, openfl_TextureCoordv);
	gl_FragColor = vec4(1.0 - color.rgb, color.a);
})";

int red(uint32_t argb) { return int((argb >> 16) & 0xFF); }

class CameraFilterTest : public CameraFixture {
protected:
    // A frame of the camera whose view is white on its left half and black on its right.
    rt::Ref<platform::BitmapData> halves(OrbCamera& camera) {
        camera.canvas->graphics()->clear();
        camera.fill(0x000000, true, 1.0);
        platform::Graphics& g = *camera.canvas->graphics();
        g.beginFill(0xFFFFFF);
        g.drawRect(0, 0, camera.width / 2, camera.height);
        g.endFill();
        camera.render();
        camera.drawFX();
        return app->readFrame();
    }
};

}  // namespace

// The blur softens the edge between the halves; with filters disabled the edge is sharp again.
TEST_F(CameraFilterTest, BlurFilterSoftensTheCameraImage) {
    auto camera = rt::make<OrbCamera>(0, 0, 64, 48);
    window(camera);
    auto sharp = halves(*camera);
    EXPECT_EQ(red(sharp->getPixel32(31, 24)), 255);
    EXPECT_EQ(red(sharp->getPixel32(32, 24)), 0);

    auto filters = rt::make<rt::Array>();
    filters->push(rt::Value(rt::make<platform::BlurFilter>(8, 8)));
    camera->setFilters(rt::Value(filters));
    camera->update(1.0 / 60);
    auto blurred = halves(*camera);
    for (int x : {30, 31, 32, 33}) {
        EXPECT_GT(red(blurred->getPixel32(x, 24)), 20) << x;
        EXPECT_LT(red(blurred->getPixel32(x, 24)), 235) << x;
    }
    EXPECT_GT(red(blurred->getPixel32(31, 24)), red(blurred->getPixel32(32, 24)));
    EXPECT_EQ(red(blurred->getPixel32(16, 24)), 255);
    EXPECT_EQ(red(blurred->getPixel32(48, 24)), 0);

    camera->filtersEnabled = false;
    camera->update(1.0 / 60);
    auto again = halves(*camera);
    EXPECT_EQ(red(again->getPixel32(31, 24)), 255);
    EXPECT_EQ(red(again->getPixel32(32, 24)), 0);
}

// A shader filter built and installed by name, as scripts and stages do, inverts the whole view.
TEST_F(CameraFilterTest, ShaderFilterRunsModShaderOverTheCamera) {
    auto camera = rt::make<OrbCamera>(0, 0, 64, 48);
    window(camera);
    const rt::Value shader(rt::make<OrbGraphicsShader>(kInvertColours));
    const rt::Value filter =
        rt::ClassInfo::byName("openfl.filters.ShaderFilter")->construct(std::vector<rt::Value>{shader});
    auto list = rt::make<rt::Array>();
    list->push(filter);
    rt::callMethod(rt::Value(camera), "setFilters", std::vector<rt::Value>{rt::Value(list)});
    camera->update(1.0 / 60);

    auto image = halves(*camera);
    for (int y : {0, 24, 47}) {
        EXPECT_EQ(image->getPixel32(0, y), 0xFF000000u) << y;
        EXPECT_EQ(image->getPixel32(31, y), 0xFF000000u) << y;
        EXPECT_EQ(image->getPixel32(32, y), 0xFFFFFFFFu) << y;
        EXPECT_EQ(image->getPixel32(63, y), 0xFFFFFFFFu) << y;
    }
    EXPECT_EQ(shader.as<OrbGraphicsShader>()->lastError(), "");
}
