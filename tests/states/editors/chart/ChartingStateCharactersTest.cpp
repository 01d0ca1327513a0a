// The chart editor's players: their icons and vocal suffixes, the icons over the grid halves and
// the note colour switch.
#include <gtest/gtest.h>

#include "ChartEditorGame.h"
#include "backend/NoteTypesConfig.h"
#include "backend/ui/VorpaUICheckBox.h"
#include "objects/HealthIcon.h"
#include "runtime/Json.h"
#include "shaders/RGBShaderReference.h"

namespace {

// Runs the chart editor on a small parsed chart and calls its update methods directly, then looks
// at the icons, character data and shaders they leave behind.
class ChartingStateCharacters : public ChartEditorGame {
protected:
    void SetUp() override {
        ChartEditorGame::SetUp();
        // The chart must be in place before the editor opens on it. Parsing it anew for each test
        // keeps one test's field edits out of the next.
        PlayState::SONG = rt::Json::parse(kFourSections);
        editor = open(rt::make<ChartingState>());
        ASSERT_NE(editor, nullptr);
    }
    void TearDown() override {
        // The note type table is static and outlives the editor, so an entry a test adds has to be
        // cleared here.
        NoteTypesConfig::clearNoteTypesData();
        ChartEditorGame::TearDown();
    }
    std::string icon(int32_t i) const { return editor->icons->get(i).as<HealthIcon>()->getCharacter(); }
    std::string data(const char* key) const { return editor->characterData->get(key).toString(); }
    ChartingState* editor = nullptr;
};

TEST_F(ChartingStateCharacters, ReadsThePlayersCharacterFiles) {
    EXPECT_EQ(data("iconP1"), "bf");
    EXPECT_EQ(data("iconP2"), "dad");
    for (const char* player : {"player2", "player1"}) rt::setField(PlayState::SONG, player, std::string("nobody"));
    rt::setField(PlayState::SONG, "player1", rt::Value());
    // By now player1 is null and player2 is a name without a character file; both fall back to the
    // "face" icon.
    editor->updateJsonData();
    EXPECT_EQ(data("iconP1"), "face");
    EXPECT_EQ(data("vocalsP1"), "");
    EXPECT_EQ(data("iconP2"), "face");
    // A name that leads out of the character folders gives null, as does no name at all.
    EXPECT_TRUE(editor->loadCharacterFile(std::string("../../etc/passwd")).isNull());
    EXPECT_TRUE(editor->loadCharacterFile(std::nullopt).isNull());
}

TEST_F(ChartingStateCharacters, PutsTheGirlfriendAndTheTriangleOverTheSideThatMustHit) {
    struct Case {
        int32_t section;
        std::string first;
        std::string second;
        int32_t triangleOver;
    };
    // Section 0 must be hit; section 1 is the girlfriend's, not must-hit; section 2 neither.
    for (const Case& c : {Case{0, "bf", "dad", 0}, Case{1, "bf", "gf", 1}, Case{2, "bf", "dad", 1}, Case{0, "bf", "dad", 0}}) {
        editor->loadSection(c.section);
        EXPECT_EQ(icon(0), c.first) << c.section;
        EXPECT_EQ(icon(1), c.second) << c.section;
        const HealthIcon* over = editor->icons->get(c.triangleOver).as<HealthIcon>();
        // The triangle's x is the middle of the icon it points at, so it depends on the icon's
        // current width.
        EXPECT_DOUBLE_EQ(editor->mustHitIndicator->x, over->x + over->width / 2) << c.section;
    }
    // A girlfriend section that must be hit puts "gf" on the first icon.
    rt::setField(rt::getField(PlayState::SONG, "notes").asArray()->get(1), "mustHitSection", true);
    // The flag was written straight into the chart, so the update is forced before section 1 is
    // loaded. The girlfriend takes the icon of the side that must hit, now the first.
    editor->updateHeads(true);
    editor->loadSection(1);
    EXPECT_EQ(icon(0), "gf");
}

TEST_F(ChartingStateCharacters, ChangesTheIconsOnlyWhenTheSectionOrItsFlagChanged) {
    editor->loadSection(0);
    editor->characterData->set("iconP1", std::string("dad"));
    // Neither the section nor its must-hit flag changed, so this call leaves the icon alone
    // although the data behind it is new; passing true skips that check.
    editor->updateHeads();
    EXPECT_EQ(icon(0), "bf");
    editor->updateHeads(true);
    EXPECT_EQ(icon(0), "dad");
}

TEST_F(ChartingStateCharacters, TheNoteColourSwitchTurnsTheShadersOffAndOn) {
    // A note type's setting is a property path with a value; this one sets rgbShader.enabled to
    // false on "Hurt Note" notes.
    auto line = rt::make<rt::Record>();
    line->set("property", rt::make<rt::Array>(std::initializer_list<rt::Value>{"rgbShader", "enabled"}));
    line->set("value", false);
    NoteTypesConfig::noteTypesData->set("Hurt Note", rt::make<rt::Array>(std::initializer_list<rt::Value>{line}));
    editor->noRGBCheckBox = standIn<VorpaUICheckBox>();
    // Tells whether the shader of the first note at that time is on.
    const auto shaded = [&](double time) {
        for (const rt::Value& item : editor->notes->items)
            if (const MetaNote* note = item.as<MetaNote>(); note->strumTime == time) return note->rgbShader->enabled;
        // No note at that time counts as shaded, so the EXPECT_FALSE checks below also prove that
        // both notes exist.
        return true;
    };
    editor->noRGBCheckBox->set_checked(true);
    editor->updateNotesRGB();
    EXPECT_TRUE(rt::getField(PlayState::SONG, "disableNoteRGB").toBool());
    EXPECT_FALSE(shaded(600));
    EXPECT_FALSE(shaded(3000));
    editor->strumLineNotes->forEachMember([](StrumNote* strum) { EXPECT_FALSE(strum->rgbShader->enabled); });
    editor->noRGBCheckBox->set_checked(false);
    // Switching colours back on must still respect note types: the plain note at 600 gets its
    // shader back, the one at 3000 stays without. The strums have no type and simply follow the
    // switch.
    editor->updateNotesRGB();
    EXPECT_TRUE(shaded(600));
    EXPECT_FALSE(shaded(3000)) << "its type turns the shader off";
    editor->strumLineNotes->forEachMember([](StrumNote* strum) { EXPECT_TRUE(strum->rgbShader->enabled); });
}

}  // namespace
