/*
 * Checks that the add-on classes and enums can be found by name, and that the pictures built into
 * the transition graphics hold the expected pixels. The pictures are constructed directly and
 * sampled: alpha at chosen points for the gradient, counts of white pixels per frame for the tile
 * strips.
 */
#include <gtest/gtest.h>

#include "orb/addons/transition/GraphicDiagonalGradient.h"
#include "orb/addons/transition/GraphicTransTileCircle.h"
#include "orb/addons/transition/GraphicTransTileDiamond.h"
#include "orb/addons/transition/GraphicTransTileSquare.h"
#include "runtime/ClassInfo.h"
#include "runtime/Enum.h"

namespace {

TEST(AddonsByName, ClassesAndEnumsAreRegistered) {
    for (const char* name :
         {"orb.addons.display.OrbRuntimeShader", "orb.addons.effects.OrbTrail", "orb.addons.display.OrbBackdrop",
          "orb.addons.display.OrbTiledSprite", "orb.addons.display.OrbPieDial", "orb.addons.display.shapes.OrbShape",
          "orb.addons.display.shapes.OrbShapeCircle", "orb.addons.transition.OrbTransitionableState",
          "orb.addons.transition.TransitionData", "orb.addons.transition.Transition",
          "orb.addons.transition.TransitionEffect", "orb.addons.display.OrbGridOverlay",
          "orb.addons.transition.TransitionFade", "orb.addons.transition.TransitionTiles",
          "orb.addons.transition.OrbTransitionSprite", "orb.addons.transition._TransitionFade.GraphicDiagonalGradient",
          "orb.addons.transition.GraphicTransTileSquare", "orb.addons.transition.GraphicTransTileCircle",
          "orb.addons.transition.GraphicTransTileDiamond"})
        EXPECT_NE(rt::ClassInfo::byName(name), nullptr) << name;
    // Enums have a registry of their own, so they are looked up through EnumInfo.
    for (const char* name : {"orb.addons.display.BackdropBlitMode", "orb.addons.display.OrbPieDialShape",
                             "orb.addons.display.shapes.OrbShapeType", "orb.addons.transition.TransitionCameraMode"})
        EXPECT_NE(rt::EnumInfo::byName(name), nullptr) << name;
}

// The embedded pictures: the fade's diagonal ramp and the tile strips of 17 frames of 32 × 32.
TEST(AddonsByName, EmbeddedPictures) {
    GraphicDiagonalGradient gradient;
    // The size checks stop the test, since the probes below read up to the last column and row,
    // 317 and 127.
    ASSERT_EQ(gradient.width(), 318);
    ASSERT_EQ(gradient.height(), 128);
    struct Probe {
        int x, y;
        uint32_t alpha;
    };
    // The top byte of a pixel is its alpha. It falls from 255 on the left through 71 at (250, 50)
    // to 0 at the right edge.
    for (const Probe& p : {Probe{0, 0, 255}, Probe{200, 54, 255}, Probe{250, 50, 71}, Probe{317, 1, 0}, Probe{317, 127, 0}})
        EXPECT_EQ(gradient.getPixel32(p.x, p.y) >> 24, p.alpha) << p.x << "," << p.y;

    // Counts the opaque white pixels of one frame. Frames lie side by side, so frame 16 covers
    // columns 512 to 543, the last of the 544.
    const auto whiteIn = [](const platform::BitmapData& strip, int frame) {
        int count = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) count += strip.getPixel32(frame * 32 + x, y) == 0xFFFFFFFF;
        return count;
    };
    GraphicTransTileSquare square;
    GraphicTransTileDiamond diamond;
    GraphicTransTileCircle circle;
    // The casts give the list one common element type, which the three different classes wouldn't
    // give by themselves.
    for (const platform::BitmapData* strip : {(platform::BitmapData*)&square, (platform::BitmapData*)&diamond,
                                              (platform::BitmapData*)&circle}) {
        EXPECT_EQ(strip->width(), 544);
        // Each strip runs from an empty first frame to a full last one, where all 32 × 32 = 1024
        // pixels are white.
        EXPECT_EQ(whiteIn(*strip, 0), 0);
        EXPECT_EQ(whiteIn(*strip, 16), 1024);
    }
    EXPECT_EQ(whiteIn(square, 15), 900);
    EXPECT_EQ(whiteIn(diamond, 8), 480);
    // Spelling out the first pair fixes the element type for the braced ones after it. The counts
    // pin the circle's growth from 4 pixels in frame 1 to 1020 in frame 15, just short of full.
    for (const auto& [frame, count] : {std::pair{1, 4}, {5, 256}, {9, 812}, {10, 880}, {11, 932}, {15, 1020}})
        EXPECT_EQ(whiteIn(circle, frame), count) << frame;
}

}  // namespace
