#include "../platform/GlFixture.h"
#include "ServicesGame.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"

namespace {

// The image cache with a running game on a GL context, tracking emptied before and after.
class PathsGpuCache : public ServicesGame {
protected:
    void SetUp() override {
        ServicesGame::SetUp();
        clearTracking();
    }
    void TearDown() override {
        clearTracking();
        ServicesGame::TearDown();
    }
    static void clearTracking() {
        Paths::currentTrackedAssets = rt::make<rt::StringMap>();
        Paths::localTrackedAssets = rt::make<rt::Array>();
        OrbG::bitmap->reset();
    }
};

// With the setting on, a loaded image keeps only its texture; what reads its pixels later still
// gets its colours.
TEST_F(PathsGpuCache, ImagesLeaveMainMemoryAndStayReadable) {
    ASSERT_NE(platform::Renderer::active(), nullptr);
    Mods::currentModDirectory = "m";
    struct Case {
        const char* key;
        bool setting;
        bool allowGPU;
        bool onGpu;
    };
    const Case cases[] = {{"moved", true, true, true}, {"refused", true, false, false}, {"off", false, true, false}};
    for (const Case& c : cases) {
        png(std::string("mods/m/images/") + c.key + ".png", 0xFF3366CC, 4);
        ClientPrefs::data->cacheOnGPU = c.setting;
        const rt::Ref<OrbGraphic> graphic = Paths::image(c.key, std::nullopt, c.allowGPU);
        ASSERT_TRUE(graphic) << c.key;
        platform::BitmapData& bitmap = rt::deref(graphic->bitmap);
        EXPECT_EQ(bitmap.onGpuOnly(), c.onGpu) << c.key;
        step();  // a frame drawn with the image cached
        auto copy = rt::make<platform::BitmapData>(4, 4, true, 0);
        copy->copyPixels(bitmap, bitmap.rect(), {0, 0});
        EXPECT_TRUE(colorNear(copy->getPixel32(3, 3), 0xFF3366CC)) << c.key;
        EXPECT_TRUE(colorNear(bitmap.getPixel32(1, 2), 0xFF3366CC)) << c.key;
        EXPECT_EQ(bitmap.width(), 4) << c.key;
    }
}

}  // namespace
