/*
 * Checks the short names shown for key codes and gamepad ids. Key names come from the code alone,
 * while gamepad names also depend on the model of the first active pad in OrbG::gamepads, which
 * the second test replaces for its duration.
 */
#include <gtest/gtest.h>

#include "backend/InputFormatter.h"
#include "orb/OrbG.h"
#include "orb/input/gamepad/OrbGamepadManager.h"

namespace {

TEST(InputFormatterTest, KeyNames) {
    // Plain digits and numpad digits must stay distinct, so 48 is 0 but 96 is #0. A code without a
    // name, such as 250, reads the same as -1.
    const std::pair<int32_t, const char*> cases[] = {
        {-1, "---"},        {8, "BckSpc"},      {17, "Ctrl"},     {20, "Caps"},      {34, "PgDown"},
        {48, "0"},          {57, "9"},          {96, "#0"},       {105, "#9"},       {106, "#*"},
        {110, "#."},        {192, "`"},         {222, "'"},       {301, "PrtScrn"},  {302, "Menu"},
        {191, "Slash"},     {220, "Backslash"}, {145, "Scroll Lock"}, {32, "Space"}, {123, "F12"},
        {111, "Numpadslash"}, {-2, "Any"},      {250, "---"},     {65, "A"},
    };
    for (const auto& [code, text] : cases) EXPECT_EQ(InputFormatter::getKeyName(code), text) << code;
}

TEST(InputFormatterTest, GamepadNamesFollowTheFirstActivePadsModel) {
    const rt::Ref<OrbGamepadManager> previous = OrbG::gamepads;
    OrbG::gamepads = rt::make<OrbGamepadManager>();
    // With no pad connected, id 7 reads Start, as it does for XINPUT below.
    EXPECT_EQ(InputFormatter::getGamepadName(7), "Start");
    EXPECT_EQ(InputFormatter::getGamepadName(0), "Action Down");

    OrbG::gamepads->createByID(0, OrbGamepadModel::PS4);
    const std::pair<int32_t, const char*> ps4[] = {
        {7, "Options"}, {2, "["}, {15, "L2"}, {17, "L2"}, {-1, "---"}, {10, "Guide"}, {19, "Left Analog Stick"},
        {30, "Extra 0"}, {22, "---"}, {38, "C. Up"},
    };
    for (const auto& [id, text] : ps4) EXPECT_EQ(InputFormatter::getGamepadName(id), text) << id;

    // The old pad has to leave id 0 first, so that the new model decides the names.
    OrbG::gamepads->removeByID(0);
    OrbG::gamepads->createByID(0, OrbGamepadModel::XINPUT);
    EXPECT_EQ(InputFormatter::getGamepadName(7), "Start");
    EXPECT_EQ(InputFormatter::getGamepadName(18), "RT");
    OrbG::gamepads->destroy();
    OrbG::gamepads = previous;
}

}  // namespace
