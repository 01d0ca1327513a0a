#include <algorithm>

#include "../states/MenuGame.h"
#include "backend/InputFormatter.h"
#include "objects/Alphabet.h"
#include "orb/OrbG.h"
#include "options/ControlsSubState.h"
#include "options/GameplaySettingsSubState.h"
#include "options/OptionsState.h"
#include "states/MainMenuState.h"

namespace {

class OptionsStateTest : public MenuGame {
protected:
    void SetUp() override {
        MenuGame::SetUp();
        OptionsState::curSelected = 0;
        OptionsState::onPlayState = false;
    }
    OptionsState* open() {
        enter(rt::make<OptionsState>());
        return reach<OptionsState>();
    }
    // Moves the list's highlight to the entry and accepts it.
    void choose(OptionsState& list, const std::string& label) {
        while (list.options->get(OptionsState::curSelected).toString() != label) press(OrbKey::DOWN);
        press(OrbKey::ENTER);
    }
    template <class Page>
    Page* page(OptionsState& list) {
        return dynamic_cast<Page*>(list.subState.get());
    }
};

TEST_F(OptionsStateTest, TheListWrapsAndBackReturnsToTheMainMenu) {
    OptionsState* list = open();
    ASSERT_NE(list, nullptr);
    press(OrbKey::UP);
    EXPECT_EQ(OptionsState::curSelected, 5);
    press(OrbKey::DOWN);
    EXPECT_EQ(OptionsState::curSelected, 0);
    // Entries whose page classes are not registered open nothing.
    press(OrbKey::ENTER);
    EXPECT_FALSE(list->subState);
    list->grpOptions->forEachMember([&](OrbText* entry) { EXPECT_DOUBLE_EQ(entry->alpha, entry->ID == 0 ? 1 : 0.6); });
    press(OrbKey::ESCAPE);
    EXPECT_NE(reach<MainMenuState>(), nullptr);
}

TEST_F(OptionsStateTest, OpenedFromThePauseMenuBackStartsANewPlayState) {
    OptionsState::onPlayState = true;
    ASSERT_NE(open(), nullptr);
    press(OrbKey::ESCAPE);
    EXPECT_NE(reach<PlayState>(), nullptr);
}

TEST_F(OptionsStateTest, GameplayChangesPersistAcrossARestart) {
    OptionsState* list = open();
    choose(*list, "Gameplay");
    step();
    auto* gameplay = page<GameplaySettingsSubState>(*list);
    ASSERT_NE(gameplay, nullptr);
    // The first five frames ignore accept.
    press(OrbKey::ENTER);
    EXPECT_FALSE(ClientPrefs::data->downScroll);
    for (int i = 0; i < 5; ++i) step();
    press(OrbKey::ENTER);
    EXPECT_TRUE(ClientPrefs::data->downScroll);

    // Rating Offset: right adds one step and shows it with its unit.
    while (gameplay->curOption->variable != "ratingOffset") press(OrbKey::DOWN);
    press(OrbKey::RIGHT);
    EXPECT_EQ(ClientPrefs::data->ratingOffset, 1);
    EXPECT_EQ(gameplay->curOption->_text.value_or(""), "1ms");
    press(OrbKey::ESCAPE);
    step();
    EXPECT_FALSE(list->subState);

    restartGame();
    EXPECT_TRUE(ClientPrefs::data->downScroll);
    EXPECT_EQ(ClientPrefs::data->ratingOffset, 1);
}

TEST_F(OptionsStateTest, ANumberHeldPastHalfASecondRunsAtItsSpeedWithinItsBounds) {
    OptionsState* list = open();
    choose(*list, "Gameplay");
    step();
    auto* gameplay = page<GameplaySettingsSubState>(*list);
    ASSERT_NE(gameplay, nullptr);
    for (int i = 0; i < 5; ++i) step();
    while (gameplay->curOption->variable != "sickWindow") press(OrbKey::DOWN);
    keyDown(OrbKey::LEFT);
    for (int i = 0; i < 30; ++i) step();
    // A press of 0.1 down, nothing for half a second.
    EXPECT_DOUBLE_EQ(ClientPrefs::data->sickWindow, 44.9);
    for (int i = 0; i < 600; ++i) step();
    keyUp(OrbKey::LEFT);
    step();
    EXPECT_DOUBLE_EQ(ClientPrefs::data->sickWindow, 15);
    EXPECT_EQ(gameplay->curOption->_text.value_or(""), "15ms");
}

TEST_F(OptionsStateTest, AKeyBindingShowsItsNameAndPersistsAcrossARestart) {
    OptionsState* list = open();
    choose(*list, "Controls");
    step();
    auto* controls = page<ControlsSubState>(*list);
    ASSERT_NE(controls, nullptr);
    for (int i = 0; i < 8; ++i) step();
    // The first action row, "Left" under NOTES, first column.
    press(OrbKey::ENTER);
    ASSERT_TRUE(controls->binding);
    press(OrbKey::J);
    EXPECT_FALSE(controls->binding);
    const rt::Array& left = *ClientPrefs::keyBinds->get("note_left").asArray();
    EXPECT_EQ(left.get(0).toInt(), OrbKey::J);
    EXPECT_EQ(controls->grpBinds->members->get(0).as<Alphabet>()->text, InputFormatter::getKeyName(OrbKey::J));

    // The second column takes a key the first holds: the key stays once, first.
    press(OrbKey::RIGHT);
    press(OrbKey::ENTER);
    press(OrbKey::J);
    EXPECT_EQ(ClientPrefs::keyBinds->get("note_left").asArray()->length(), 1);
    EXPECT_EQ(controls->grpBinds->members->get(1).as<Alphabet>()->text, "---");

    // A tap of ESCAPE binds it; holding it cancels without a change.
    press(OrbKey::ENTER);
    press(OrbKey::ESCAPE);
    EXPECT_EQ(ClientPrefs::keyBinds->get("note_left").asArray()->get(1).toInt(), OrbKey::ESCAPE);
    press(OrbKey::LEFT);
    press(OrbKey::ENTER);
    keyDown(OrbKey::ESCAPE);
    for (int i = 0; i < 40; ++i) step();
    keyUp(OrbKey::ESCAPE);
    step();
    EXPECT_FALSE(controls->binding);
    EXPECT_EQ(ClientPrefs::keyBinds->get("note_left").asArray()->get(0).toInt(), OrbKey::J);

    press(OrbKey::ESCAPE);
    step();
    EXPECT_FALSE(list->subState);
    restartGame();
    const rt::Array& restored = *ClientPrefs::keyBinds->get("note_left").asArray();
    EXPECT_EQ(restored.get(0).toInt(), OrbKey::J);
    EXPECT_EQ(restored.get(1).toInt(), OrbKey::ESCAPE);
}

}  // namespace

namespace {

// The key binding page opens on its first action near the top of the list; the rows' targets
// follow the scroll offset, which keeps the first row's target at -3 or below and the last's
// at 4 or above, and the key texts follow their labels.
TEST_F(OptionsStateTest, TheKeyBindingPageScrollsByItsOffset) {
    OptionsState* list = open();
    ASSERT_NE(list, nullptr);
    choose(*list, "Controls");
    auto* controls = page<ControlsSubState>(*list);
    ASSERT_NE(controls, nullptr);
    const auto check = [&](int32_t offset, const char* when) {
        controls->grpOptions->forEachMember([&](Alphabet* label) { EXPECT_EQ(label->targetY, label->ID - offset) << when; });
        controls->grpDisplay->forEachMember([&](Alphabet* header) { EXPECT_EQ(header->targetY, header->ID - offset) << when; });
        controls->grpBinds->forEachMember([&](Alphabet* key) {
            EXPECT_EQ(key->targetY, controls->grpOptions->members->get(key->ID).as<Alphabet>()->targetY) << when;
        });
    };
    EXPECT_EQ(controls->curSelected, 0);
    check(3, "opened");
    for (int32_t i = 0; i < 120; ++i) step();
    const Alphabet* first = controls->grpOptions->members->get(0).as<Alphabet>();
    EXPECT_NEAR(first->y, 300 + 78 * (first->ID - 3), 1) << "the first action's label";
    // The letters are where their texts are: within one row of the text's own place.
    const auto lettersFollow = [](Alphabet* text) {
        const rt::Ref<rt::Array> letters = text->letters;
        if (letters->length() == 0) return;  // a blank text
        EXPECT_NEAR(letters->get(0).as<OrbSprite>()->y, text->y, 78) << text->text;
        EXPECT_NEAR(letters->get(0).as<OrbSprite>()->x, text->x, text->get_width() + 1) << text->text;
    };
    controls->grpDisplay->forEachMember([](Alphabet* header) {
        EXPECT_NEAR(header->x, (OrbG::width - header->get_width()) / 2, 1) << header->text << " is centred";
    });
    controls->grpOptions->forEachMember(lettersFollow);
    controls->grpDisplay->forEachMember(lettersFollow);
    controls->grpBinds->forEachMember(lettersFollow);

    press(OrbKey::UP);  // to the reset row, the last
    check(controls->lastID - 4, "at the end");
    for (int32_t i = 0; i < 120; ++i) step();
    const Alphabet* reset = controls->grpOptions->members->get(controls->grpOptions->length - 1).as<Alphabet>();
    EXPECT_NEAR(reset->y, 300 - 55 + 78 * 4, 1) << "the reset row stands four rows below the middle";
    for (int32_t i = 0; i < 8; ++i) press(OrbKey::DOWN);
    const int32_t num = controls->curOptionsValid->get(controls->curSelected).toInt();
    check(std::clamp(num, 3, controls->lastID - 4), "in the middle");
}

}  // namespace
