#include "MenuGame.h"
#include "states/MainMenuState.h"

namespace {

class TitleStateTest : public MenuGame {};

TEST_F(TitleStateTest, WithoutSplashTheCreditsStartAtOnceAndAcceptSkipsThenConfirms) {
    auto title = enter(rt::make<TitleState>());
    ASSERT_FALSE(title->unitySplash);
    EXPECT_FALSE(title->splashActive);
    ASSERT_TRUE(OrbG::sound->music);
    EXPECT_TRUE(OrbG::sound->music->get_playing());
    EXPECT_EQ(title->introText->text, "Grooba Team Presents");

    ASSERT_EQ(reach<TitleState>(), title.get());
    press(OrbKey::ENTER);
    EXPECT_TRUE(title->skippedIntro);
    EXPECT_TRUE(title->canPressEnter);
    EXPECT_FALSE(title->transitioning);
    EXPECT_EQ(title->introText->text, "Press Enter to continue");
    EXPECT_DOUBLE_EQ(title->introText->alpha, 1);
    EXPECT_DOUBLE_EQ(title->subText->alpha, 0);

    // Pending timers of the skipped credits change nothing.
    for (int i = 0; i < 400; ++i) step();
    EXPECT_EQ(title->introText->text, "Press Enter to continue");
    EXPECT_DOUBLE_EQ(title->subText->alpha, 0);

    press(OrbKey::ENTER);
    EXPECT_TRUE(title->transitioning);
    press(OrbKey::ENTER);
    ASSERT_NE(reach<MainMenuState>(), nullptr);
    // The title music was stopped, so the main menu started its own theme.
    EXPECT_TRUE(OrbG::sound->music->get_playing());
}

TEST_F(TitleStateTest, TheSplashIgnoresAcceptAndTheCreditsRunToTheFinalText) {
    picture("Unity");
    auto title = enter(rt::make<TitleState>());
    ASSERT_TRUE(title->unitySplash);
    // Its first frame, transparent, decodes nothing; the picture is there when read.
    const rt::Ref<platform::BitmapData> splash = title->unitySplash->graphic->bitmap;
    EXPECT_TRUE(splash->decodePending());
    EXPECT_EQ(splash->getPixel32(50, 50), 0xFF3060C0u);
    press(OrbKey::ENTER);
    EXPECT_FALSE(title->skippedIntro);
    EXPECT_TRUE(title->splashActive);
    // Five seconds of splash, then 27 seconds of credits.
    ASSERT_TRUE(stepUntil([&] { return !title->splashActive; }, 6 * 60));
    EXPECT_FALSE(title->unitySplash);
    ASSERT_TRUE(stepUntil([&] { return title->canPressEnter; }, 28 * 60));
    EXPECT_FALSE(title->skippedIntro);
    EXPECT_EQ(title->introText->text, "Press Enter to continue");
    EXPECT_DOUBLE_EQ(title->introText->alpha, 1);
}

// As a script calls them by name: the screen is built once, and a splash started again
// finishes once, into one run of the credits.
TEST_F(TitleStateTest, CreateAgainOrTheSplashAgainFinishesTheSplashOnce) {
    picture("Unity");
    auto title = enter(rt::make<TitleState>());
    const int32_t members = title->members->length();
    rt::callMethod(rt::Value(title), "create", {});
    EXPECT_EQ(title->members->length(), members);
    step();
    rt::callMethod(rt::Value(title), "startUnitySplash", {});
    ASSERT_TRUE(stepUntil([&] { return !title->splashActive; }, 6 * 60));
    EXPECT_FALSE(title->unitySplash);
    ASSERT_TRUE(stepUntil([&] { return title->canPressEnter; }, 28 * 60));
}

TEST_F(TitleStateTest, TheFirstEntryLoadsTheSettingsOnce) {
    TitleState::initialized = false;
    ClientPrefs::data->downScroll = true;
    ClientPrefs::saveSettings();
    ClientPrefs::data->downScroll = false;
    enter(rt::make<TitleState>());
    EXPECT_TRUE(TitleState::initialized);
    EXPECT_TRUE(ClientPrefs::data->downScroll);
    ClientPrefs::data->downScroll = false;
    enter(rt::make<TitleState>());
    EXPECT_FALSE(ClientPrefs::data->downScroll);
}

}  // namespace
