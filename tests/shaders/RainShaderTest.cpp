// The rain post-process drawn on a camera through its shader filter, read back from the GL frame
// and compared with the program's single-precision CPU port.
#include <cmath>

#include "../orb/camera/CameraFixture.h"
#include "../platform/GlFixture.h"
#include "platform/display/Graphics.h"
#include "platform/filters/ShaderFilter.h"
#include "runtime/Array.h"
#include "runtime/ClassInfo.h"
#include "shaders/RainShader.h"

namespace {

constexpr int kWidth = 64, kHeight = 48;

// Red rising to the right, green downwards, blue fixed: every texture coordinate has its colour.
uint32_t sceneAt(int x, int y) {
    return 0xFF000040u | uint32_t(x * 255 / (kWidth - 1)) << 16 | uint32_t(y * 255 / (kHeight - 1)) << 8;
}

class RainShaderTest : public CameraFixture {
protected:
    void SetUp() override {
        CameraFixture::SetUp();
        camera = rt::make<OrbCamera>(0, 0, kWidth, kHeight);
        rain = rt::make<RainShader>();
        window(camera);
        scene = rt::make<platform::BitmapData>(kWidth, kHeight, false, 0);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) scene->setPixel32(x, y, sceneAt(x, y));
        auto filters = rt::make<rt::Array>();
        filters->push(rt::Value(rt::make<platform::ShaderFilter>(rain)));
        camera->setFilters(rt::Value(filters));
        camera->update(1.0 / 60);
    }

    // The scene drawn in screen space through the rain.
    rt::Ref<platform::BitmapData> drawn(bool flat = false) {
        rain->updateViewInfo(kWidth, kHeight, camera);
        camera->canvas->graphics()->clear();
        camera->fill(0x000000, true, 1.0);
        platform::Graphics& g = *camera->canvas->graphics();
        if (flat) {
            g.beginFill(0x336699);
        } else {
            g.beginBitmapFill(scene);
        }
        g.drawRect(0, 0, kWidth, kHeight);
        g.endFill();
        camera->render();
        camera->drawFX();
        auto image = app->readFrame();
        EXPECT_EQ(rain->lastError(), "");
        return image;
    }

    // The CPU port's colour of a pixel centre, the scene read at the nearest texel.
    uint32_t expected(int x, int y) const {
        const auto color = rain->shade((x + 0.5f) / kWidth, (y + 0.5f) / kHeight, [](float u, float v) {
            const int tx = std::clamp(int(std::floor(u * kWidth)), 0, kWidth - 1);
            const int ty = std::clamp(int(std::floor(v * kHeight)), 0, kHeight - 1);
            const uint32_t c = sceneAt(tx, ty);
            return std::array<float, 3>{((c >> 16) & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, (c & 0xFF) / 255.0f};
        });
        const auto byte = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
        return 0xFF000000u | byte(color[0]) << 16 | byte(color[1]) << 8 | byte(color[2]);
    }

    // Pixels whose drawn colour is further than `tolerance` from the port's, per channel.
    int mismatches(platform::BitmapData& image, int tolerance) const {
        int count = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (!colorNear(image.getPixel32(x, y), expected(x, y), tolerance)) ++count;
        return count;
    }

    static int differing(platform::BitmapData& a, platform::BitmapData& b) {
        int count = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (a.getPixel32(x, y) != b.getPixel32(x, y)) ++count;
        return count;
    }

    rt::Ref<OrbCamera> camera;
    rt::Ref<RainShader> rain;
    rt::Ref<platform::BitmapData> scene;
};

TEST_F(RainShaderTest, DrawnFrameFollowsTheCpuPort) {
    struct Case {
        double intensity, scale, time, scrollX, scrollY;
    };
    const Case cases[] = {
        {0.5, 1, 1, 0, 0},       // right after construction
        {2, 0.5, 3.25, 130, 57}, // every cell full, scrolled
        {0.8, 0.3, 12.5, -40, 900},
    };
    for (const Case& c : cases) {
        rain->set_intensity(c.intensity);
        rain->set_scale(c.scale);
        rain->set_time(c.time);
        camera->scroll->set(c.scrollX, c.scrollY);
        auto image = drawn();
        int streaked = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) streaked += !colorNear(image->getPixel32(x, y), sceneAt(x, y), 3);
        EXPECT_GT(streaked, kWidth * kHeight / 50) << c.intensity;
        // The hash takes the sine of arguments up to 10^5, where the driver's single-precision
        // sine and the CPU's round apart: a few cells come out otherwise, most pixels match.
        const int differ = mismatches(*image, 12);
        EXPECT_LE(differ, kWidth * kHeight / 10) << c.intensity;
        // The same port a moment later matches far worse: the agreement is the pattern's.
        rain->uTime->value[0] += 0.37;
        EXPECT_GT(mismatches(*image, 12), 2 * differ + kWidth * kHeight / 20) << c.intensity;
    }
}

TEST_F(RainShaderTest, NoIntensityLeavesTheImageOpaqueAndUnchanged) {
    for (const double intensity : {0.0, -1.0}) {
        rain->set_intensity(intensity);
        auto image = drawn();
        for (int y = 0; y < kHeight; y += 5)
            for (int x = 0; x < kWidth; x += 5) EXPECT_TRUE(colorNear(image->getPixel32(x, y), sceneAt(x, y), 3));
    }
}

TEST_F(RainShaderTest, StreaksStayWithTheWorldWhenTheCameraScrolls) {
    rain->set_intensity(1.5);
    rain->set_scale(0.4);
    auto before = drawn(true);
    camera->scroll->set(7, 5);
    auto after = drawn(true);
    EXPECT_GT(differing(*before, *after), 0);
    int moved = 0;
    for (int y = 0; y + 5 < kHeight; ++y)
        for (int x = 0; x + 7 < kWidth; ++x) moved += before->getPixel32(x + 7, y + 5) != after->getPixel32(x, y);
    EXPECT_LE(moved, kWidth * kHeight / 100);
}

TEST_F(RainShaderTest, PropertiesWriteTheirUniformsAndTimeAdvances) {
    EXPECT_EQ(rain->uTime->value, std::vector<double>{1.0});
    EXPECT_EQ(rain->uIntensity->value, std::vector<double>{0.5});
    EXPECT_EQ(rain->uScreenResolution->value, (std::vector<double>{1280, 720}));
    const rt::Value shader(rain);
    rt::setProperty(shader, "scale", 3.0);
    rt::setProperty(shader, "numLightsSwag", 4);
    EXPECT_EQ(rain->uScale->value[0], 3.0);
    EXPECT_EQ(rain->numLights->value[0], 4.0);
    // A plain field write stores the property alone.
    rt::setField(shader, "intensity", 0.9);
    EXPECT_EQ(rain->uIntensity->value[0], 0.5);

    // A script writing the uniform moves the image, not the property; the next update writes
    // the property plus the step back over it.
    rain->uTime->value[0] = 50;
    rain->update(0.25);
    EXPECT_EQ(rain->time, 1.25);
    EXPECT_EQ(rain->uTime->value[0], 1.25);

    // Inputs the program does not read leave the image as it was.
    rain->set_intensity(1.2);
    auto plain = drawn();
    rain->set_puddleY(300);
    rain->set_puddleScaleY(0.5);
    rain->set_mask(scene);
    rain->set_lightMap(scene);
    rain->set_blurredScreen(scene);
    RainShader::MAX_LIGHTS = 3;
    auto dressed = drawn();
    RainShader::MAX_LIGHTS = 8;
    EXPECT_EQ(differing(*plain, *dressed), 0);
    EXPECT_EQ(rain->mask, scene);

    auto extra = rain->addFloatUniform("uExtra", 3);
    EXPECT_EQ(rain->parameter("uExtra"), extra.get());
    EXPECT_EQ(extra->components(), 3);
    EXPECT_EQ(differing(*plain, *drawn()), 0);
    EXPECT_EQ(rain->addFloatUniform("uOdd", 5)->type(), std::nullopt);
}

}  // namespace
