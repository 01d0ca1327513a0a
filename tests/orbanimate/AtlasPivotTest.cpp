// The pivot and position markers of an atlas sprite.
#include <gtest/gtest.h>

#include <cmath>

#include "AtlasFixture.h"
#include "orbanimate/OrbAnimate.h"
#include "runtime/Record.h"

using AtlasPivot = AtlasFixture;

TEST_F(AtlasPivot, MarkersDrawOverTheSpriteAtItsPosition) {
    serve();
    window();
    auto sprite = rt::make<OrbAnimate>(30, 20, std::string("atlas:short"));
    EXPECT_EQ(sprite->_pivot, nullptr);
    sprite->setTheSettings(rt::Value(rt::make<rt::Record>(
        std::initializer_list<std::pair<rt::Name, rt::Value>>{{"ShowPivot", rt::Value(true)}})));
    ASSERT_NE(sprite->_pivot, nullptr);
    const rt::Ref<OrbFrame> pivot = sprite->_pivot;
    sprite->set_showPivot(false);
    sprite->set_showPivot(true);
    EXPECT_EQ(sprite->_pivot, pivot);

    sprite->draw();
    // The size is left at the indicator's rectangle: 16 pixels at 0.9.
    EXPECT_NEAR(sprite->get_width(), 14.4, 1e-9);
    EXPECT_DOUBLE_EQ(sprite->relativeX, 0);
    const auto frame = renderedFrame();
    EXPECT_TRUE(nearColor(frame->getPixel32(30, 25), 0xFF000000));  // the cross's column
    EXPECT_TRUE(nearColor(frame->getPixel32(35, 20), 0xFF000000));  // its row
    EXPECT_TRUE(nearColor(frame->getPixel32(31, 25), 0xFFFFFFFF));  // its white edge
    EXPECT_TRUE(nearColor(frame->getPixel32(36, 26), 0xFFFF0000));  // the sprite itself

    sprite->set_showPivot(false);
    sprite->draw();
    EXPECT_DOUBLE_EQ(sprite->get_width(), 8);
    EXPECT_TRUE(nearColor(renderedFrame()->getPixel32(30, 25), 0xFFFF0000));
}

// At a position of no number (NaN or infinite, as a script may set it) the drawn bounds along that
// axis are no number either: the frame's size along it counts as 0, with the markers or without.
TEST_F(AtlasPivot, BoundsOfNoNumberGiveNoFrameSize) {
    serve();
    window();
    for (const bool markers : {false, true})
        for (const double position : {std::nan(""), double(INFINITY), -double(INFINITY)}) {
            auto sprite = rt::make<OrbAnimate>(30, 20, std::string("atlas:short"));
            sprite->set_showPivot(markers);
            sprite->x = position;
            sprite->draw();
            EXPECT_EQ(sprite->frameWidth, 0) << "x " << position << (markers ? " with markers" : "");
            sprite->x = 30;
            sprite->y = position;
            sprite->draw();
            EXPECT_EQ(sprite->frameHeight, 0) << "y " << position << (markers ? " with markers" : "");
        }
}
