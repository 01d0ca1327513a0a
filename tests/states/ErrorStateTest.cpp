/*
 * Steps the error screen by hand to check its blinking text and its two callbacks, which note
 * their names in a list so that both the choice and the order can be read.
 */
#include "MenuGame.h"
#include "states/ErrorState.h"
#include "states/MenuFx.h"

namespace {

class ErrorStateTest : public MenuGame {};

TEST_F(ErrorStateTest, TheMessageBlinksAndAcceptWinsOverBack) {
    std::vector<std::string> ran;
    auto error = enter(rt::make<ErrorState>("Missing", menufx::action("accept", [&] { ran.push_back("accept"); }),
                                            menufx::action("back", [&] { ran.push_back("back"); })));
    ASSERT_EQ(reach<ErrorState>(), error.get());
    error->errorSine = 0;
    error->update(0.5);
    EXPECT_NEAR(error->errorText->alpha, 0, 1e-9);
    error->update(0.5);
    EXPECT_NEAR(error->errorText->alpha, 1, 1e-9);
    // Alpha runs 0, 1, 1 at half-second steps: the text rests at full strength instead of fading
    // again at once.
    error->update(0.5);
    EXPECT_DOUBLE_EQ(error->errorText->alpha, 1);

    // Both keys go down before one step, so the same update sees them together.
    keyDown(OrbKey::ENTER);
    keyDown(OrbKey::ESCAPE);
    step();
    EXPECT_EQ(ran, (std::vector<std::string>{"accept"}));
    keyUp(OrbKey::ENTER);
    keyUp(OrbKey::ESCAPE);
    step();
    // With the accept callback null, ENTER adds nothing and ESCAPE gets its turn.
    error->acceptCallback = rt::Value();
    press(OrbKey::ENTER);
    press(OrbKey::ESCAPE);
    EXPECT_EQ(ran, (std::vector<std::string>{"accept", "back"}));
}

}  // namespace
