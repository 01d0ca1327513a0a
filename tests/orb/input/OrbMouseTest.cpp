/*
 * Drives the mouse through a headless game: a test moves the pointer on the stage or sends button,
 * wheel and leave events, lets step() take them in, then reads positions, button states, cursor
 * objects and the swipes gathered. Events and platform positions are read back after a step,
 * whereas the cursor setters, reset, the focus calls and playback are expected to act at once.
 * Mouse, camera and stage are reached through the shared OrbG and app, so a test that changes the
 * camera or the enabled flag sets it back before it ends.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "HeadlessGame.h"
#include "orb/OrbCamera.h"
#include "orb/input/OrbSwipe.h"
#include "orb/input/mouse/GraphicCursor.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orb/system/frontEnds/SignalFrontEnd.h"
#include "orb/system/replay/MouseRecord.h"
#include "platform/display/Stage.h"

namespace {

constexpr int32_t JR = OrbInput::JUST_RELEASED, R = OrbInput::RELEASED, P = OrbInput::PRESSED;

// SDL_QUERY only asks for the state, so calling this between checks does not itself show or hide
// the cursor.
bool systemCursorShown() { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }

class OrbMouseTest : public HeadlessGame {
protected:
    OrbMouse& mouse() { return *OrbG::mouse; }
    // Only the stage learns of the position here; the mouse takes it up at the next step.
    void moveTo(double x, double y) { app->stage().setMousePosition({x, y}); }
};

TEST_F(OrbMouseTest, StartsWithTheDefaultArrowAndNoSystemCursor) {
    EXPECT_TRUE(mouse().visible);
    EXPECT_FALSE(mouse().useSystemCursor);
    EXPECT_EQ(mouse().wheel, 0);
    ASSERT_TRUE(mouse().cursor);
    EXPECT_EQ(mouse().cursor->bitmapData->width(), 24);
    EXPECT_EQ(mouse().cursor->bitmapData->height(), 32);
    EXPECT_EQ(std::pair(mouse().cursor->x, mouse().cursor->scaleX), std::pair(0.0, 1.0));
    EXPECT_TRUE(mouse().cursorContainer->visible);
    EXPECT_FALSE(systemCursorShown());
    // The size arguments do not stretch the arrow: asked for 100 by 100, it is still 24 wide.
    EXPECT_EQ(rt::make<GraphicCursor>(100, 100)->width(), 24);
}

TEST_F(OrbMouseTest, PositionFollowsThePlatformMouseThroughTheMainCamera) {
    moveTo(20.7, 10);
    step();
    // The integer screen position drops the fraction, 20.7 becoming 20, while the cursor container
    // below keeps 20.7.
    EXPECT_EQ(std::pair(mouse().screenX, mouse().screenY), std::pair(20, 10));
    EXPECT_EQ(std::pair(mouse().cursorContainer->x, mouse().cursorContainer->y), std::pair(20.7, 10.0));
    EXPECT_TRUE(mouse().get_justMoved());
    // With no motion in between, the previous and current positions become equal and the moved
    // flag clears.
    step();
    EXPECT_FALSE(mouse().get_justMoved());
    // A scroll moves the world under a still mouse.
    OrbG::camera->scroll->set(100, 50);
    step();
    // At zoom 1 the world position is screen plus scroll: 20 + 100 = 120 and 10 + 50 = 60. The
    // world delta is then 120 - 20 = 100 while the screen delta stays 0, and the world change
    // alone is enough to count as a move.
    EXPECT_EQ(std::pair(mouse().x, mouse().y), std::pair(120, 60));
    EXPECT_TRUE(mouse().get_justMoved());
    EXPECT_EQ(std::pair(mouse().get_deltaX(), mouse().get_deltaScreenX()), std::pair(100, 0));
    // Zoomed about the camera's centre (32, 24).
    OrbG::camera->scroll->set(0, 0);
    OrbG::camera->zoom = 2;
    step();
    // Zoom 2 halves the distance from the centre: 32 + (20.7 - 32) / 2 = 26.35, cut to 26, and 24
    // + (10 - 24) / 2 = 17.
    EXPECT_EQ(std::pair(mouse().screenX, mouse().screenY), std::pair(26, 17));
    OrbG::camera->zoom = 1;
    // Positions a script set at the ends of the integer range wrap, as script integers do.
    mouse()._prevX = mouse()._prevScreenY = INT32_MIN;
    mouse().x = mouse().screenY = 1;
    // 1 - INT32_MIN is 2147483649, one past what fits twice over, and wraps by 2^32 to
    // -2147483647, which is INT32_MIN + 1.
    EXPECT_EQ(std::pair(mouse().get_deltaX(), mouse().get_deltaScreenY()), std::pair(INT32_MIN + 1, INT32_MIN + 1));
}

TEST_F(OrbMouseTest, WheelLastsOneStep) {
    struct Case {
        std::vector<int32_t> deltas;
        bool enabled;
        int32_t next, after;
    };
    // Two wheel events before one step do not add up: 3 then -1 leaves -1, not 2, so the last one
    // wins. With the mouse disabled the event is dropped and the wheel stays 0.
    const Case cases[] = {{{3}, true, 3, 0}, {{3, -1}, true, -1, 0}, {{3}, false, 0, 0}, {{}, true, 0, 0}};
    for (const Case& c : cases) {
        mouse().enabled = c.enabled;
        for (int32_t delta : c.deltas) mouseEvent(platform::MouseEvent::MOUSE_WHEEL, delta);
        step();
        EXPECT_EQ(mouse().wheel, c.next);
        // No event comes before this second step, so a value left over from the first one would
        // show here.
        step();
        EXPECT_EQ(mouse().wheel, c.after);
    }
    mouse().enabled = true;
}

TEST_F(OrbMouseTest, ButtonsRecordPressesAndMakeSwipes) {
    // The position is set before the press because the button records where the pointer was when
    // it went down.
    moveTo(5, 6);
    mouseEvent(platform::MouseEvent::MOUSE_DOWN);
    step();
    EXPECT_TRUE(mouse().get_justPressed());
    EXPECT_EQ(std::pair(mouse()._leftButton->justPressedPosition->x, mouse()._leftButton->justPressedPosition->y),
              std::pair(5.0, 6.0));
    EXPECT_EQ(mouse().get_justPressedTimeInTicks(), game->ticks);
    // Kept aside because each step moves game->ticks on, and the swipe must carry the tick of the
    // press and not of the release.
    const int32_t pressTicks = game->ticks;
    moveTo(25, 16);
    step();
    EXPECT_TRUE(mouse().get_pressed() && !mouse().get_justPressed());
    mouseEvent(platform::MouseEvent::MOUSE_UP);
    step();
    EXPECT_TRUE(mouse().get_justReleased());
    ASSERT_EQ(swipes.size(), 1u);
    // Swipes made by the mouse carry the negative id of their button, -1 for left here and -3 for
    // right below, which keeps them apart from the touch ids used in the touch tests.
    EXPECT_EQ(swipes[0]->ID, -1);
    EXPECT_EQ(swipes[0]->_startTimeInTicks, pressTicks);
    // The path runs from the press at (5, 6) to the release at (25, 16), an offset of (20, 10).
    EXPECT_DOUBLE_EQ(swipes[0]->get_distance(), std::hypot(20, 10));
    // The game's own swipe list holds a swipe for one step only. The fixture's swipes keeps what
    // it has gathered, so the count below goes on to 2.
    step();
    EXPECT_TRUE(OrbG::swipes->items.empty());

    // Right press and release between two steps: never just pressed; the swipe starts at the
    // button's previous press, none for a new button.
    mouseEvent(platform::MouseEvent::RIGHT_MOUSE_DOWN);
    mouseEvent(platform::MouseEvent::RIGHT_MOUSE_UP);
    step();
    EXPECT_TRUE(mouse().get_justReleasedRight());
    ASSERT_EQ(swipes.size(), 2u);
    EXPECT_EQ(swipes[1]->ID, -3);
    EXPECT_EQ(swipes[1]->_startTimeInTicks, -1);
}

TEST_F(OrbMouseTest, LeavingTheWindowReleasesRightAndMiddleOnly) {
    for (const char* down : {platform::MouseEvent::MOUSE_DOWN, platform::MouseEvent::MIDDLE_MOUSE_DOWN,
                             platform::MouseEvent::RIGHT_MOUSE_DOWN})
        mouseEvent(down);
    step();
    app->stage().dispatchEvent(rt::make<platform::Event>(platform::Event::MOUSE_LEAVE));
    step();
    // The left button stays pressed through the leave event, so a drag that began inside the
    // window is not cut off by it. The other two pass through just released like an ordinary
    // release.
    EXPECT_EQ(std::vector<int32_t>({mouse()._leftButton->current, mouse()._middleButton->current,
                                    mouse()._rightButton->current}),
              std::vector<int32_t>({P, JR, JR}));
    // One swipe each for right and middle; the left button is still down and makes none.
    EXPECT_EQ(swipes.size(), 2u);
}

TEST_F(OrbMouseTest, ResetReleasesAtOnceWithoutSwipe) {
    mouseEvent(platform::MouseEvent::MOUSE_DOWN);
    step();
    mouse().reset();
    // No step has run yet: reset goes straight to released and skips the just-released state, the
    // state in which the other tests find a swipe.
    EXPECT_EQ(mouse()._leftButton->current, R);
    step();
    EXPECT_TRUE(swipes.empty());
    EXPECT_FALSE(mouse().get_justReleased());
}

TEST_F(OrbMouseTest, FocusChangesHideAndRestoreTheCursor) {
    struct Case {
        bool visible;
        bool containerWhileLost, systemWhileLost, containerAfter, systemAfter;
    };
    // While focus is lost the system cursor shows and the container is hidden, whatever the
    // mouse's own setting. Afterwards the container follows the setting again, and the system
    // cursor is hidden in both rows.
    const Case cases[] = {{true, false, true, true, false}, {false, false, true, false, false}};
    for (const Case& c : cases) {
        mouse().set_visible(c.visible);
        mouseEvent(platform::MouseEvent::MOUSE_DOWN);
        mouse().onFocusLost();
        EXPECT_EQ(mouse().cursorContainer->visible, c.containerWhileLost);
        EXPECT_EQ(systemCursorShown(), c.systemWhileLost);
        // The flag reads false in both rows during the loss, so the former value has to be kept
        // elsewhere for onFocus to bring it back.
        EXPECT_FALSE(mouse().visible);
        mouse().onFocus();
        EXPECT_EQ(mouse().cursorContainer->visible, c.containerAfter);
        EXPECT_EQ(systemCursorShown(), c.systemAfter);
        EXPECT_EQ(mouse().visible, c.visible);
        // The press sent just before the focus loss does not survive it, though no step has run.
        EXPECT_EQ(mouse()._leftButton->current, R);
    }
}

TEST_F(OrbMouseTest, CursorSettersDependOnTheOtherFlag) {
    mouse().set_visible(false);
    // The system cursor appears even though visible is false; that flag governs the drawn cursor
    // in the container.
    mouse().set_useSystemCursor(true);
    EXPECT_TRUE(systemCursorShown());
    EXPECT_FALSE(mouse().cursorContainer->visible);
    // Turning visible on does not bring the drawn cursor up while the system cursor is in use. The
    // flag is remembered, and the container appears once the system cursor is given up below.
    mouse().set_visible(true);
    EXPECT_FALSE(mouse().cursorContainer->visible);
    mouse().set_useSystemCursor(false);
    EXPECT_TRUE(mouse().cursorContainer->visible);
    EXPECT_FALSE(systemCursorShown());
}

TEST_F(OrbMouseTest, LoadAndUnloadCursors) {
    auto bitmap = rt::make<platform::BitmapData>(8, 8);
    // The arguments after the bitmap are the scale and the x and y offsets, which end up on the
    // cursor itself and not on its container.
    mouse().load(rt::Value(bitmap), 2, -4, -4);
    EXPECT_EQ(mouse().cursor->bitmapData, bitmap);
    EXPECT_EQ(std::pair(mouse().cursor->x, mouse().cursor->scaleY), std::pair(-4.0, 2.0));
    // The loaded cursor replaces the arrow as the container's child instead of being added beside
    // it.
    EXPECT_EQ(mouse().cursorContainer->numChildren(), 1);

    // A path that names no asset is not an error: a cursor object is still made, but with no
    // bitmap data.
    EXPECT_NO_THROW(mouse().load(rt::Value("no/such/cursor.png")));
    EXPECT_FALSE(mouse().cursor->bitmapData);

    mouse().unload();  // visible container: the arrow comes back
    EXPECT_EQ(mouse().cursor->bitmapData->width(), 24);
    mouse().hideCursor();
    // With the container hidden, unload leaves no cursor at all, and showCursor makes the default
    // arrow when it finds none.
    mouse().unload();
    EXPECT_FALSE(mouse().cursor);
    EXPECT_EQ(mouse().cursorContainer->numChildren(), 0);
    mouse().showCursor();
    EXPECT_EQ(mouse().cursor->bitmapData->width(), 24);
}

TEST_F(OrbMouseTest, RecordAndPlayback) {
    EXPECT_FALSE(mouse().record());  // nothing differs from the start
    moveTo(3, 4);
    step();
    EXPECT_TRUE(mouse().record());
    // The first call stored the state it reported, so with no step in between there is nothing new
    // to record.
    EXPECT_FALSE(mouse().record());
    int ups = 0;
    app->stage().addEventListener("mouseUp", platform::EventListener::make([&](platform::Event&) { ++ups; }));
    // The record gives x, y, left button state and wheel, and takes effect without a step.
    mouse().playback(rt::make<MouseRecord>(10, 20, P, 0));
    EXPECT_EQ(std::pair(mouse().screenX, mouse().screenY), std::pair(10, 20));
    // Only the button and wheel differ from the record before; going from pressed to released is
    // what sends the one mouseUp on the stage.
    mouse().playback(rt::make<MouseRecord>(10, 20, R, 1));
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(mouse().wheel, 1);
}

TEST_F(OrbMouseTest, ButtonsByIdAndDestruction) {
    EXPECT_EQ(OrbMouseButton::getByID(-2), mouse()._middleButton);
    EXPECT_FALSE(OrbMouseButton::getByID(0));
    // Both handles are taken first because destroy() clears the mouse's members. The cursor is
    // still a child of its container afterwards.
    auto container = mouse().cursorContainer;
    auto cursor = mouse().cursor;
    mouse().destroy();
    EXPECT_TRUE(container->contains(cursor.get()));
    EXPECT_FALSE(mouse()._leftButton);
    // The left button is null by now, so a listener still attached would act on a missing object.
    mouseEvent(platform::MouseEvent::MOUSE_DOWN);  // no longer heard
}

}  // namespace
