/*
 * Runs small Lua functions against the host's cameras and mouse, then compares the values they
 * return and the fields they change.
 */
#include <gtest/gtest.h>

#include "LuaHost.h"
#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orb/input/mouse/OrbMouseButton.h"
#include "orb/math/OrbBasePoint.h"

using CameraFunctionsTest = LuaGame;

TEST_F(CameraFunctionsTest, ScrollAndFollowPointAreCentredOnTheGameArea) {
    host->camFollow = rt::make<OrbObject>();
    // Calling addCameraScroll() without arguments adds nothing and the next call adds 5 to x
    // alone, while the follow point goes from (10, 20) to (11, 22).
    const auto script = source(
        "function go() setCameraScroll(OrbGHalfW, OrbGHalfH) local before = {getCameraScrollX(), getCameraScrollY()}\n"
        "  addCameraScroll() addCameraScroll(5) setCameraFollowPoint(10, 20) addCameraFollowPoint(1, 2)\n"
        "  return {before[1], before[2], getCameraScrollX(), getCameraFollowX(), getCameraFollowY()} end");
    script->set("OrbGHalfW", OrbG::width / 2);
    script->set("OrbGHalfH", OrbG::height / 2);
    EXPECT_EQ(script->call("go").toString(),
              "[" + std::to_string(OrbG::width / 2) + "," + std::to_string(OrbG::height / 2) + "," +
                  std::to_string(OrbG::width / 2 + 5) + ",11,22]");
    // The script read half the height for y while the camera's own scroll is 0: scripts see the
    // centre of the view, not its corner.
    EXPECT_EQ(OrbG::camera->scroll->y, 0);
}

TEST_F(CameraFunctionsTest, EffectsReachTheNamedCamera) {
    host->camGame = OrbG::camera;
    host->camHUD = rt::make<OrbCamera>();
    const auto script = source("function go() cameraFlash('HUD', '0x80FF0000', 1, true) cameraShake('game', 0.1, 1) end");
    script->call("go");
    // The alpha given in the colour, 0x80, is replaced by 0xFF; the fade has its own value, which
    // starts at 1.
    EXPECT_EQ(host->camHUD->_fxFlashColor, 0xFFFF0000u);
    EXPECT_EQ(host->camHUD->_fxFlashAlpha, 1);
    EXPECT_DOUBLE_EQ(OrbG::camera->_fxShakeIntensity, 0.1);
}

TEST_F(CameraFunctionsTest, MouseButtonsAreNamedWithoutCaseOrBlanks) {
    OrbG::mouse->_middleButton->current = OrbInput::JUST_PRESSED;
    const auto script = source("function go() return {mouseClicked('MIDDLE '), mousePressed('middle'), mouseClicked('anything'),\n"
                               "  mouseReleased()} end");
    EXPECT_EQ(script->call("go").toString(), "[true,true,false,false]");
    // The mouse is reached through a static, so the button is put back rather than left pressed.
    OrbG::mouse->_middleButton->current = OrbInput::RELEASED;
}
