/*
 * Checks what a textured triangle strip puts on a camera's draw stack and, in two tests, which
 * pixels result. Most tests build the same textured square, change some of its properties, call
 * draw and read the camera's first triangle item. Tests that read pixels call window() before
 * drawing and rendered() after it. The last test reaches the strip through the runtime's by-name
 * calls instead, as a script would.
 */
#include <string>
#include <vector>

#include "../graphics/TrianglesTexture.h"
#include "SpriteFixture.h"
#include "orb/OrbStrip.h"
#include "runtime/Array.h"
#include "runtime/ClassInfo.h"

namespace {

using Doubles = std::vector<double>;
using Ints = std::vector<int32_t>;

class OrbStripTest : public SpriteFixture {
protected:
    // A strip showing a 2×2 texture (red, green; blue, white) on a 16×16 square mesh.
    static rt::Ref<OrbStrip> square(double x, double y) {
        // Corners run clockwise from the top left, and both triangles share the diagonal from
        // corner 0 to corner 2. The texture coordinates span 0 to 1, so each of the 2×2 texels
        // covers 8×8 pixels.
        auto strip = rt::make<OrbStrip>(x, y, rt::Value(quadrantTexture()));
        strip->vertices = Doubles{0, 0, 16, 0, 16, 16, 0, 16};
        strip->indices = Ints{0, 1, 2, 2, 3, 0};
        strip->uvtData = Doubles{0, 0, 1, 0, 1, 1, 0, 1};
        return strip;
    }
    // Null while the camera holds no triangle item, so check it before dereferencing. The pointer
    // does not own the item.
    OrbDrawTrianglesItem* batch(OrbCamera& on) const { return on._headTriangles.get(); }
};

TEST_F(OrbStripTest, DrawsAtItsScreenPositionLessItsOffset) {
    window();
    auto strip = square(100, 50);
    strip->offset->set(10, 10);
    camera->scroll->set(30, 0);
    strip->draw();
    ASSERT_NE(batch(*camera), nullptr);
    // The mesh starts at (0, 0), so its first vertex is the screen position: 100 - 10 - 30 = 60
    // and 50 - 10 - 0 = 40.
    EXPECT_EQ(Doubles(batch(*camera)->vertices.begin(), batch(*camera)->vertices.begin() + 2), (Doubles{60, 40}));

    // Read back: at (20, 10) less (4, 2) on a camera scrolled by (8, 0), the square covers (8, 8)
    // to (24, 24), one texel per 8 pixels.
    camera->clearDrawStack();
    strip->setPosition(20, 10);
    strip->offset->set(4, 2);
    camera->scroll->set(8, 0);
    strip->draw();
    const auto frame = rendered();
    struct Probe {
        int x, y;
        uint32_t expected;
    };
    // One probe in each texel, then two outside. For example (22, 10) is (14, 2) within the
    // square, which is texel (1, 0), green; x 6 and x 26 miss the span 8 to 24.
    for (const Probe& p : {Probe{10, 10, 0xFFFF0000}, Probe{22, 10, 0xFF00FF00}, Probe{10, 22, 0xFF0000FF},
                           Probe{22, 22, 0xFFFFFFFF}, Probe{6, 10, 0xFF000000}, Probe{26, 22, 0xFF000000}})
        EXPECT_EQ(frame->getPixel32(p.x, p.y), p.expected) << p.x << "," << p.y;
}

// Alpha and colour reach the mesh through the colour transform; the scroll factor through the
// screen position; scale and angle do not act.
TEST_F(OrbStripTest, ColourAlphaAndScrollFactorActTransformsDoNot) {
    window();
    auto strip = square(8, 8);
    strip->set_alpha(0.5);
    strip->set_color(0x00FF00);
    // A zero factor cancels the camera's scroll of 100, so the strip stays at (8, 8).
    strip->scrollFactor->set(0, 0);
    strip->scale->set(3, 3);
    strip->set_angle(45);
    camera->scroll->set(100, 100);
    strip->draw();
    const auto& item = *batch(*camera);
    EXPECT_TRUE(item.colored);
    // One alpha for each index, not for each vertex: two triangles of three make 6.
    EXPECT_EQ(item.alphas, Doubles(6, 0.5));
    // The top edge runs from 8 to 8 + 16 = 24; a scale of 3 would have stretched it.
    EXPECT_EQ(Doubles(item.vertices.begin(), item.vertices.begin() + 4), (Doubles{8, 8, 24, 8}));
    const auto frame = rendered();
    // White texel at half alpha, green kept: (0, 128, 0) over black.
    const uint32_t got = frame->getPixel32(20, 20);
    // Half of 255 is 127.5, so the tolerance allows for rounding.
    EXPECT_NEAR(int((got >> 8) & 0xFF), 128, 2);
    EXPECT_EQ(got & 0xFF00FF, 0u);
    EXPECT_EQ(frame->getPixel32(30, 30), 0xFF000000u);
}

TEST_F(OrbStripTest, NothingToDrawTouchesNoCamera) {
    struct Case {
        const char* what;
        void (*spoil)(OrbStrip&);
    };
    const Case cases[] = {
        {"alpha 0", [](OrbStrip& s) { s.set_alpha(0); }},
        {"no graphic", [](OrbStrip& s) { s.set_graphic(nullptr); }},
        {"no vertices", [](OrbStrip& s) { s.vertices.reset(); }},
    };
    // The stack is not cleared between cases, as each must leave it empty. A case that did draw
    // would make the later ones fail too.
    for (const Case& c : cases) {
        auto strip = square(0, 0);
        c.spoil(*strip);
        strip->draw();
        EXPECT_EQ(camera->_headOfDrawStack, nullptr) << c.what;
    }
}

TEST_F(OrbStripTest, HiddenOrGoneCamerasAreSkipped) {
    auto hidden = rt::make<OrbCamera>(0, 0, 64, 48), gone = rt::make<OrbCamera>(0, 0, 64, 48);
    hidden->visible = false;
    gone->exists = false;
    auto strip = square(0, 0);
    auto cameras = rt::make<rt::Array>();
    // The usable camera sits between the two others, so a loop that stopped at the first skipped
    // camera would fail here.
    for (const auto& c : {hidden, camera, gone}) cameras->items.push_back(rt::Value(c));
    strip->set_cameras(cameras);
    strip->draw();
    EXPECT_EQ(hidden->_headOfDrawStack, nullptr);
    EXPECT_EQ(gone->_headOfDrawStack, nullptr);
    ASSERT_NE(batch(*camera), nullptr);
    // Six indices make two triangles, so the strip was added exactly once.
    EXPECT_EQ(batch(*camera)->get_numTriangles(), 2);
}

// Malformed vectors are passed on; the camera keeps them within the strip's own mesh.
TEST_F(OrbStripTest, MalformedVectorsDrawWhatIsWhole) {
    auto strip = square(0, 0);
    // Only the first triple is whole: the second names vertex 9 of a mesh of four, and the last
    // index stands alone.
    strip->indices = Ints{0, 1, 2, 2, 3, 9, 1};
    strip->uvtData = Doubles{0, 0};
    strip->colors.reset();
    strip->draw();
    const auto& item = *batch(*camera);
    EXPECT_EQ(item.indices, (Ints{0, 1, 2}));
    // One coordinate pair was given for four vertices, yet the item must hold 4 × 2 = 8 values.
    EXPECT_EQ(item.uvtData.size(), 8u);
}

TEST_F(OrbStripTest, DestroyDropsTheVectors) {
    auto strip = square(0, 0);
    strip->destroy();
    // The vectors become null, not merely empty; the object itself lives on through the local
    // reference.
    EXPECT_FALSE(strip->vertices || strip->indices || strip->uvtData || strip->colors);
    EXPECT_FALSE(strip->exists);
    EXPECT_EQ(strip->graphic, nullptr);
}

TEST_F(OrbStripTest, ScriptsMakeAndFillStripsByName) {
    using Args = std::vector<rt::Value>;
    const rt::Value strip = rt::ClassInfo::byName("orb.OrbStrip")->construct(Args{4, 6});
    const auto* made = strip.as<OrbStrip>();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->x, 4);
    EXPECT_FALSE(made->repeat);
    // A new strip starts with an empty vector, not a null one.
    EXPECT_EQ(rt::getField(strip, "vertices").toString(), "[]");

    const auto names = rt::fieldNames(strip);
    // Must stop the test when it fails, because the next check reads five names from the start.
    ASSERT_GE(names.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 5),
              (std::vector<std::string>{"vertices", "indices", "uvtData", "colors", "repeat"}));

    auto array = rt::make<rt::Array>();
    for (double v : {0.0, 0.0, 8.0, 0.0, 0.0, 8.0}) array->items.push_back(rt::Value(v));
    // An array of runtime values is converted into the strip's own vector of doubles.
    rt::setField(strip, "vertices", rt::Value(array));
    // A number given to a boolean field is converted, and 2 counts as true.
    rt::setField(strip, "repeat", rt::Value(2));
    EXPECT_EQ(made->vertices->size(), 6u);
    EXPECT_TRUE(made->repeat);
    rt::setField(strip, "vertices", rt::Value());
    EXPECT_FALSE(made->vertices);
    EXPECT_TRUE(rt::getField(strip, "vertices").isNull());
    // Methods can be read as fields too.
    EXPECT_FALSE(rt::getField(strip, "draw").isNull());
    rt::callMethod(strip, "destroy", {});
    EXPECT_TRUE(rt::getField(strip, "indices").isNull());
}

}  // namespace
