/*
 * Walks from the options list into the offset screen, moves the combo pictures, sets the note
 * delay, and checks that both outlive leaving the screen and a restart. The screen opens in combo
 * placement, and ENTER switches it to the delay.
 */
#include "../states/MenuGame.h"
#include "options/NoteOffsetState.h"
#include "objects/BGSprite.h"
#include "options/OptionsState.h"
#include "states/stages/StageWeek1.h"

namespace {

class NoteOffsetStateTest : public MenuGame {
protected:
    void SetUp() override {
        MenuGame::SetUp();
        // These fields are static and keep their values between tests; entry 2 is the one that
        // ENTER opens as the offset screen.
        OptionsState::curSelected = 2;
        OptionsState::onPlayState = false;
        ClientPrefs::data->comboOffset = rt::make<rt::Array>(std::initializer_list<rt::Value>{0, 0, 0, 0});
    }
};

TEST_F(NoteOffsetStateTest, TheDelayAndTheComboPlacementAreSetAndPersist) {
    enter(rt::make<OptionsState>());
    ASSERT_NE(reach<OptionsState>(), nullptr);
    press(OrbKey::ENTER);
    NoteOffsetState* screen = reach<NoteOffsetState>();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->onComboMenu);
    EXPECT_FALSE(screen->timeTxt->visible);
    // The first week's stage stands behind the two characters.
    ASSERT_EQ(screen->stages->length(), 1);
    EXPECT_NE(screen->stages->get(0).as<StageWeek1>(), nullptr);
    ASSERT_FALSE(screen->members->items.empty());
    EXPECT_NE(screen->members->items[0].as<BGSprite>(), nullptr) << "the back wall is drawn first";

    // Combo placement: LEFT and A in one frame move both pictures.
    const double ratingX = screen->rating->x;
    // Both keys go down before a single step, since press would handle them one after the other.
    keyDown(OrbKey::LEFT);
    keyDown(OrbKey::A);
    step();
    keyUp(OrbKey::LEFT);
    keyUp(OrbKey::A);
    step();
    EXPECT_EQ(ClientPrefs::data->comboOffset->get(0).toInt(), -1);
    EXPECT_EQ(ClientPrefs::data->comboOffset->get(2).toInt(), -1);
    EXPECT_DOUBLE_EQ(screen->rating->x, ratingX - 1);
    EXPECT_EQ(screen->dumbTexts->members->get(1).as<OrbText>()->text, "[-1, 0]");

    // The note-delay mode: a tap moves 1 ms; holding runs at 100 ms a second after half a second.
    press(OrbKey::ENTER);
    EXPECT_FALSE(screen->onComboMenu);
    EXPECT_TRUE(screen->timeTxt->visible);
    press(OrbKey::RIGHT);
    EXPECT_EQ(ClientPrefs::data->noteOffset, 1);
    keyDown(OrbKey::RIGHT);
    for (int i = 0; i < 60; ++i) step();
    keyUp(OrbKey::RIGHT);
    step();
    // The new press makes the delay 2; if sixty steps last about a second, the remaining half
    // second at 100 ms a second adds about 50, so roughly 52. The bounds leave room for frame
    // rounding.
    EXPECT_GT(ClientPrefs::data->noteOffset, 40);
    EXPECT_LT(ClientPrefs::data->noteOffset, 70);
    // Remembered because the exact value depends on frame timing, and the restart has to bring
    // back this very number.
    const int32_t delay = ClientPrefs::data->noteOffset;

    press(OrbKey::ESCAPE);
    ASSERT_NE(reach<OptionsState>(), nullptr);
    restartGame();
    EXPECT_EQ(ClientPrefs::data->noteOffset, delay);
    EXPECT_EQ(ClientPrefs::data->comboOffset->get(0).toInt(), -1);
}

}  // namespace
