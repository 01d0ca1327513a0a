// The chart editor's play test and play state opened from the editor by real keys, on a chart
// edited with the mouse just before.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "../../SilentWav.h"
#include "ChartEditingGame.h"
#include "backend/Conductor.h"
#include "backend/ui/VorpaUIBox.h"
#include "backend/ui/VorpaUIButton.h"
#include "backend/ui/VorpaUITab.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "platform/app/ManualClock.h"
#include "platform/media/Sound.h"
#include "runtime/Error.h"
#include "runtime/Json.h"
#include "states/editors/chart/EditorPlayState.h"

namespace {

class ChartingStatePreviewTest : public ChartEditingGame {
protected:
    // The editor on a two-section chart with a silent instrumental as long as it (4.8 s), and a
    // player note placed by a click in lane 0 at row 6 (900 ms).
    void SetUp() override {
        ChartEditingGame::SetUp();
        editorOn(chart(2, {note(2700, 5)}));
        const std::string wav = silentWav(4800);
        music = rt::make<OrbSound>();
        music->loadEmbedded(rt::Value(platform::Sound::fromBytes(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(wav.data()), wav.size()))));
        OrbG::sound->music = music;
        frame();
        click(laneX(0), rowY(6));
        ASSERT_NE(noteAt(900, 0), nullptr);
    }
    void TearDown() override {
        OrbG::sound->music = nullptr;
        music = nullptr;
        ChartEditingGame::TearDown();
    }
    // A frame in which the tracks, which play on the application's clock, move on by its 17 ms.
    void playFrame() {
        static_cast<platform::ManualClock&>(app->clock()).advance(17);
        frame();
    }
    void clickOn(OrbObject& object) {
        click(static_cast<int32_t>(object.x + object.get_width() / 2), static_cast<int32_t>(object.y + object.get_height() / 2));
    }
    // Opens the File menu and clicks its item with that label.
    void pressFileItem(const std::string& label) {
        VorpaUIBox& box = *editor->upperBox;
        if (box.selectedName != "File" || box.isMinimized) clickOn(*box.getTab("File"));
        if (box.isMinimized) clickOn(*box.getTab("File"));
        VorpaUIButton* item = nullptr;
        for (const rt::Value& member : box.getTab("File")->menu->get_members()->items)
            if (auto* b = member.as<VorpaUIButton>(); b && b->text && b->text->text == label) item = b;
        ASSERT_NE(item, nullptr) << label;
        clickOn(*item);
    }
    static MetaNote* noteAtIn(const ChartingState& e, double time, int32_t lane) {
        for (const rt::Value& v : e.notes->items)
            if (MetaNote* n = v.as<MetaNote>(); n->strumTime == time && n->chartNoteData == lane) return n;
        return nullptr;
    }
    EditorPlayState* playTest() const { return dynamic_cast<EditorPlayState*>(editor->subState.get()); }

    rt::Ref<OrbSound> music;
};

TEST_F(ChartingStatePreviewTest, F12PlaysTheEditedNotesFromThePlayheadAndEscapeBringsTheEditorBack) {
    const std::string chartBefore = rt::Json::stringify(PlayState::SONG);
    music->set_time(300);
    frame();
    ASSERT_DOUBLE_EQ(Conductor::songPosition, 300);

    tap(SDLK_F12);
    const rt::Ref<EditorPlayState> play(playTest());
    ASSERT_NE(play, nullptr);
    EXPECT_DOUBLE_EQ(play->startPos, 300);
    EXPECT_FALSE(editor->mainBox->visible || editor->infoBox->visible || editor->upperBox->visible);
    EXPECT_EQ(play->unspawnNotes->length(), 1) << "the clicked note; the opponent's at 2700 ms starts later";

    for (int32_t i = 0; i < 300 && Conductor::songPosition < 900 - 8; ++i) playFrame();
    sdlKey(true, SDLK_a);
    sdlKey(false, SDLK_a);
    EXPECT_EQ(play->songHits, 1) << "the edited note was hit by the key";
    EXPECT_EQ(play->songMisses, 0);

    tap(SDLK_ESCAPE);
    frame();
    EXPECT_EQ(editor->subState, nullptr);
    EXPECT_TRUE(editor->mainBox->visible && editor->infoBox->visible && editor->upperBox->visible);
    EXPECT_DOUBLE_EQ(music->get_time(), 300) << "the playhead is where the play test started";
    EXPECT_FALSE(music->get_playing());
    EXPECT_EQ(rt::Json::stringify(PlayState::SONG), chartBefore);
    ASSERT_NE(noteAt(900, 0), nullptr);

    tap(SDLK_F12);
    ASSERT_NE(playTest(), nullptr) << "F12 opens it again";
    tap(SDLK_F12);
    frame();
    EXPECT_EQ(editor->subState, nullptr) << "and F12 closes it";
    EXPECT_EQ(rt::Json::stringify(PlayState::SONG), chartBefore);
}

TEST_F(ChartingStatePreviewTest, TheFileMenusPreviewOpensThePlayTest) {
    const std::string chartBefore = rt::Json::stringify(PlayState::SONG);
    pressFileItem("  Preview (F12)");
    ASSERT_NE(playTest(), nullptr);
    EXPECT_EQ(playTest()->unspawnNotes->length(), 1);
    tap(SDLK_ESCAPE);
    frame();
    EXPECT_EQ(editor->subState, nullptr);
    EXPECT_EQ(rt::Json::stringify(PlayState::SONG), chartBefore);
}

TEST_F(ChartingStatePreviewTest, EnterOrPlaytestPlaysTheEditedChartInThePlayState) {
    for (const bool byMenu : {false, true}) {
        SCOPED_TRACE(byMenu ? "  Playtest (Enter)" : "Enter");
        if (byMenu) {
            editorOn(chart(2, {note(2700, 5)}));
            click(laneX(0), rowY(6));
            pressFileItem("  Playtest (Enter)");
        } else {
            tap(SDLK_RETURN);
        }
        ASSERT_NE(reach<PlayState>(1800), nullptr);
        const rt::Value first = rt::getField(PlayState::SONG, "notes").asArray()->get(0);
        EXPECT_EQ(rt::getField(first, "sectionNotes").toString(), "[[900,0,0]]");
    }
}

// A play test whose song stops on an error comes back to the editor, with the chart as it was when
// the test began (whatever the song did to it) and its unsaved edits still unsaved.
TEST_F(ChartingStatePreviewTest, APlayTestThatFailsComesBackToTheEditorWithTheChartAsItWas) {
    // A part of the song whose every update raises.
    struct FailingPart : OrbBasic {
        void update(double) override { throw rt::Error(rt::Value("the song broke")); }
    };
    const std::string chartBefore = editor->chartText();
    ASSERT_TRUE(editor->hasUnsavedEdits());
    tap(SDLK_RETURN);
    const rt::Ref<PlayState> song(reach<PlayState>(1800));
    ASSERT_NE(song, nullptr);
    rt::setField(PlayState::SONG, "notes", rt::Value(rt::make<rt::Array>()));
    song->add(rt::make<FailingPart>().get());
    ChartingState* back = reach<ChartingState>(1800);
    ASSERT_NE(back, nullptr) << "back in the editor, not in song selection";
    EXPECT_NE(back->failureShown.find("the song broke"), std::string::npos) << back->failureShown;
    EXPECT_EQ(back->chartText(), chartBefore);
    EXPECT_TRUE(back->hasUnsavedEdits());
    EXPECT_NE(noteAtIn(*back, 900, 0), nullptr);
}

}  // namespace
