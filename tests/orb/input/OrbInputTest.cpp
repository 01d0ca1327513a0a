/*
 * Tests one OrbInput alone, without a game or stage: scripts of presses, releases, updates and
 * resets must end in a given state, queries must group the states rightly, and passing references
 * around must change nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orb/input/OrbInput.h"

namespace {

constexpr int32_t JR = OrbInput::JUST_RELEASED, R = OrbInput::RELEASED, P = OrbInput::PRESSED,
                  JP = OrbInput::JUST_PRESSED;

// Runs a script of events ('p' press, 'r' release, 'u' update, 'x' reset) from RELEASED.
int32_t run(const std::string& script) {
    OrbInput input(rt::Value(65));
    for (char c : script) {
        if (c == 'p') input.press();
        if (c == 'r') input.release();
        if (c == 'u') input.update();
        if (c == 'x') input.reset();
    }
    return input.current;
}

TEST(OrbInputTest, EventsAndStepsGiveTheStates) {
    // A just state outlives the first update and yields to the lasting one at the second: "pu" is
    // still JP, "puu" is P. A second press does not wait for that, so "pp" is P with no update at
    // all.
    const std::vector<std::pair<std::string, int32_t>> cases = {
        {"", R},     {"p", JP},   {"pu", JP},  {"puu", P}, {"pr", JR}, {"pru", JR},
        {"pruu", R}, {"pp", P},   {"ppu", P},  {"r", R},   {"pur", JR}, {"puuru", JR},
        {"puuruu", R}, {"puux", R}, {"prp", JP},
    };
    for (const auto& [script, state] : cases) EXPECT_EQ(run(script), state) << script;
}

TEST(OrbInputTest, StateTestsCountJustStatesAsTheirLastingOnes) {
    OrbInput input;
    input.current = JP;
    EXPECT_TRUE(input.hasState(P));
    EXPECT_TRUE(input.hasState(JP));
    input.current = JR;
    EXPECT_TRUE(input.hasState(R));
    EXPECT_FALSE(input.hasState(3));
    EXPECT_FALSE(input.hasState(-2));
}

}  // namespace

namespace {

// Letting go of a reference must not be taken for the input's own release.
TEST(OrbInputTest, ReferencesLeaveTheStateAlone) {
    auto input = rt::make<OrbInput>(rt::Value(65));
    // Pressed first because a release would then show, turning JP into JR as the script "pr" does.
    input->press();
    { const rt::Ref<OrbInput> held = input; }
    { const rt::Value asValue(input); }
    EXPECT_EQ(input->current, OrbInput::JUST_PRESSED);
    EXPECT_EQ(input->last, OrbInput::RELEASED);
}

}  // namespace
