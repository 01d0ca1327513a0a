/*
 * Feeds the credits screen a text file and walks it with the keyboard, checking which rows can be
 * selected, what description is shown and which links are opened. The fixture swaps the game's URL
 * opener for one that records, so no browser starts and the test can read the exact address.
 */
#include "MenuGame.h"
#include "states/CreditsState.h"
#include "states/MainMenuState.h"

namespace {

class CreditsStateTest : public MenuGame {
protected:
    void SetUp() override {
        MenuGame::SetUp();
        savedOpener = OrbG::urlOpener;
        // The recorder points at this fixture, so TearDown must put the saved opener back before
        // the fixture is destroyed.
        OrbG::urlOpener = [this](const std::string& url, const std::string&) { opened.push_back(url); };
    }
    void TearDown() override {
        OrbG::urlOpener = savedOpener;
        MenuGame::TearDown();
    }
    CreditsState* open() {
        enter(rt::make<CreditsState>());
        return reach<CreditsState>();
    }
    std::vector<std::string> opened;
    std::function<void(const std::string&, const std::string&)> savedOpener;
};

TEST_F(CreditsStateTest, TitlesAndBlankLinesAreSkippedAndAcceptOpensWebLinks) {
    // Rows by index: 0 title, 1 Ana, 2 blank, 3 Bo, 4 Cy, 5 Eve, 6 the row with an empty name, 7
    // the blank one at the end. The first two lines end in CRLF and Ana's fields have spaces
    // around them, neither of which may show in the results.
    write("mods/data/credits.txt",
          "Team\r\n"
          "Ana :: ana :: Draws things :: example.org/ana\r\n"
          "\n"
          "Bo::bo\n"
          "Cy::cy::Writes code::https://example.com/cy\n"
          "Eve::eve::Scheme trick::javascript:alert(1)\n"
          "::\n");
    CreditsState* credits = open();
    ASSERT_NE(credits, nullptr);
    // The final line break gives a last, blank row.
    ASSERT_EQ(credits->creditsStuff->length(), 8);
    // Row 0 is a title, so the selection starts on row 1.
    EXPECT_EQ(credits->curSelected, 1);
    EXPECT_EQ(credits->descText->text, "Draws things");
    // The mask drops the alpha byte, leaving the title's dark red.
    EXPECT_EQ(credits->grpOptions->members->get(0).as<OrbText>()->color & 0xFFFFFF, 0x8B0000u);

    press(OrbKey::ENTER);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://example.org/ana");

    // Down skips the blank line; Bo has no description and no link.
    press(OrbKey::DOWN);
    EXPECT_EQ(credits->curSelected, 3);
    EXPECT_EQ(credits->descText->text, "");
    press(OrbKey::ENTER);
    EXPECT_EQ(opened.size(), 1u);
    press(OrbKey::DOWN);
    press(OrbKey::ENTER);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1], "https://example.com/cy");
    // A link with another scheme is not opened.
    press(OrbKey::DOWN);
    press(OrbKey::ENTER);
    EXPECT_EQ(opened.size(), 2u);
    // Down from the empty-named row wraps past the blank row and the title.
    press(OrbKey::DOWN);
    press(OrbKey::DOWN);
    EXPECT_EQ(credits->curSelected, 1);
    press(OrbKey::ESCAPE);
    EXPECT_NE(reach<MainMenuState>(), nullptr);
}

TEST_F(CreditsStateTest, WithoutAFileOrWithoutSelectableRowsTheScreenStillWorks) {
    CreditsState* credits = open();
    ASSERT_NE(credits, nullptr);
    EXPECT_EQ(credits->creditsStuff, credits->defaultCredits);
    EXPECT_EQ(credits->creditsStuff->length(), 18);

    write("mods/data/credits.txt", "Only titles\nMore titles\n");
    credits = open();
    ASSERT_NE(credits, nullptr);
    // With no selectable row, a search for the next one must still come to an end.
    press(OrbKey::DOWN);
    press(OrbKey::UP);
    EXPECT_EQ(credits->descText->text, "");
}

}  // namespace
