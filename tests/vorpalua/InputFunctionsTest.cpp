/*
 * Checks that a script's key and gamepad queries follow the keyboard, first with nothing held,
 * then after two keys go down and a step is taken.
 */
#include <gtest/gtest.h>

#include "LuaHost.h"
#include "backend/Controls.h"

using InputFunctionsTest = LuaGame;

TEST_F(InputFunctionsTest, KeysAndActionsAreReadForTheFrame) {
    Controls::instance = rt::make<Controls>();
    const auto script = source("function go() return {keyboardPressed('SPACE'), keyboardPressed('space') == nil,\n"
                               "  keyPressed(' Left '), keyPressed('note_left'), keyPressed('space'), anyGamepadPressed('a'),\n"
                               "  gamepadPressed(0, 'A'), gamepadAnalogX(0)} end");
    EXPECT_EQ(script->call("go").toString(), "[false,true,false,false,false,false,false,0]");
    keyDown(' ');
    keyDown('A');
    step();
    // keyPressed takes action names, so 'space' stays false with the space bar down.
    EXPECT_EQ(script->call("go").toString(), "[true,true,true,true,false,false,false,0]");
    Controls::instance = nullptr;
}
