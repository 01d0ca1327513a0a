// The chart editor's frame driven by real key and wheel events: the playhead keys, the vortex
// keys, the sustain keys, the tips, the information text and the play test.
#include <gtest/gtest.h>

#include <SDL.h>

#include "../../SilentWav.h"
#include "ChartEditorGame.h"
#include <filesystem>

#include "backend/Conductor.h"
#include "orb/math/OrbRect.h"
#include "backend/ui/VorpaUICheckBox.h"
#include "backend/ui/VorpaUINumericStepper.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "platform/display/BitmapData.h"
#include "platform/media/Sound.h"
#include "runtime/Json.h"
#include "states/editors/chart/EditorPlayState.h"

namespace {

// Drives an open chart editor through key and wheel events and checks where the playhead, the
// notes and the panels end up. SetUp loads a four-section chart into PlayState::SONG before the
// editor is opened, then installs a silent instrumental as the global music and runs a frame. The
// music is never started here, so its time changes only when a test sets it or the editor moves
// it. Tests share the editor pointer and the music through the fixture, and steps within a test
// build on the position left by the ones before.
class ChartingStateFrame : public ChartEditorGame {
protected:
    void SetUp() override {
        ChartEditorGame::SetUp();
        PlayState::SONG = rt::Json::parse(kFourSections);
        editor = open(rt::make<ChartingState>());
        // A fatal failure here leaves SetUp at once and gtest skips the test body, so no test has
        // to check the editor pointer again. TearDown still runs, with the music unset.
        ASSERT_NE(editor, nullptr);
        // The instrumental: as long as the chart (7.2 s), silent.
        const std::string wav = silentWav(7200);
        music = rt::make<OrbSound>();
        music->loadEmbedded(rt::Value(platform::Sound::fromBytes(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(wav.data()), wav.size()))));
        OrbG::sound->music = music;
        frame();
    }
    void TearDown() override {
        // Both references to the track, the global one and the fixture's, are dropped before the
        // base class tears the game down.
        OrbG::sound->music = nullptr;
        music = nullptr;
        ChartEditorGame::TearDown();
    }
    // One press of a key, with SHIFT held around it when asked.
    void key(SDL_Keycode code, uint16_t mod = KMOD_NONE) {
        // SHIFT gets its own press and release events as well as the modifier on the tap. Other
        // modifiers in mod reach the tap only, so a test that needs Control held must send that
        // key itself.
        if (mod & KMOD_LSHIFT) sdlKey(true, SDLK_LSHIFT, KMOD_LSHIFT);
        tap(code, mod);
        if (mod & KMOD_LSHIFT) sdlKey(false, SDLK_LSHIFT);
    }
    // Finds the first note within a millionth of a millisecond of the time whose chartNoteData
    // equals the lane, or null. The pointer is borrowed from the editor's list, so look the note
    // up again after a key that may remove it.
    MetaNote* noteAt(double time, int32_t lane) const {
        for (const rt::Value& item : editor->notes->items)
            if (MetaNote* note = item.as<MetaNote>(); std::abs(note->strumTime - time) < 1e-6 && note->chartNoteData == lane)
                return note;
        return nullptr;
    }
    ChartingState* editor = nullptr;
    rt::Ref<OrbSound> music;
};

TEST_F(ChartingStateFrame, SectionKeysJumpWithinTheChart) {
    struct Step {
        SDL_Keycode key;
        uint16_t mod;
        int32_t section;
    };
    // Four sections: SHIFT+D from section 1 stops at the last, SHIFT+A from there reaches 0.
    for (const Step& s : {Step{SDLK_d, KMOD_NONE, 1}, Step{SDLK_d, KMOD_LSHIFT, 3}, Step{SDLK_d, KMOD_NONE, 3},
                          Step{SDLK_a, KMOD_NONE, 2}, Step{SDLK_a, KMOD_LSHIFT, 0}, Step{SDLK_a, KMOD_NONE, 0}}) {
        // Each row starts from the section the row before it left, so the order matters: the
        // second D in section 3 and the last A in section 0 check that the ends hold.
        key(s.key, s.mod);
        EXPECT_EQ(editor->curSec, s.section);
        EXPECT_NEAR(Conductor::songPosition, editor->cachedSectionTimes->get(s.section).toFloat(), 0.001);
    }
}

TEST_F(ChartingStateFrame, HomeEndAndRMoveThePlayhead) {
    key(SDLK_END);
    EXPECT_EQ(editor->curSec, 3);
    // One millisecond short of the 7200 ms track, which still lies in the last section.
    EXPECT_NEAR(music->get_time(), 7199, 0.001);
    key(SDLK_HOME);
    EXPECT_EQ(editor->curSec, 0);
    EXPECT_EQ(Conductor::songPosition, 0);
    key(SDLK_d);
    key(SDLK_d);
    // Moves the music 200 ms into section 2, which starts at 4800, so that R has a distance to go
    // back. With SHIFT it goes to the start of the song instead.
    music->set_time(5000);
    key(SDLK_r);
    EXPECT_EQ(editor->curSec, 2);
    EXPECT_NEAR(music->get_time(), 4800, 0.001);
    key(SDLK_r, KMOD_LSHIFT);
    EXPECT_EQ(editor->curSec, 0);
    EXPECT_EQ(music->get_time(), 0);
}

TEST_F(ChartingStateFrame, WAndSScrollTheMusicWithinItsLength) {
    music->set_time(1000);
    sdlKey(true, SDLK_s);
    frames(10);
    sdlKey(false, SDLK_s);
    EXPECT_GT(music->get_time(), 1000);
    const double later = music->get_time();
    sdlKey(true, SDLK_w);
    // Held long enough to run past the beginning, so the exact 0 below shows that the time is
    // stopped there and does not go negative.
    frames(200);
    sdlKey(false, SDLK_w);
    EXPECT_LT(music->get_time(), later);
    EXPECT_EQ(music->get_time(), 0);
}

TEST_F(ChartingStateFrame, TheSnappedWheelMovesByWholeRows) {
    editor->mouseSnapCheckBox = standIn<VorpaUICheckBox>();
    editor->mouseSnapCheckBox->set_checked(true);
    music->set_time(1000);
    mouseTo(100, 100);
    // A negative wheel step goes forward: 1000 + 150 is 1150, and the nearest multiple of 150 is
    // 1200.
    wheel(-1);
    EXPECT_NEAR(music->get_time(), 1200.000001, 1e-6);
    wheel(1);
    EXPECT_NEAR(music->get_time(), 1050.000001, 1e-6) << "nearest row of 150 ms from 1200 - 150";
}

TEST_F(ChartingStateFrame, VortexKeysAddAndRemoveNotesAtTheSnappedPlayhead) {
    editor->vortexEnabled = true;
    // 250 ms lies between the rows at 150 and 300. The note is expected at 150, the row already
    // begun, although 300 is nearer.
    music->set_time(250);
    frame();
    const int32_t before = editor->notes->length();
    key(SDLK_1);
    ASSERT_EQ(editor->notes->length(), before + 1);
    MetaNote* added = noteAt(150, 0);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->songData->get(2).toFloat(), 0);
    // Still in time order.
    double last = -INFINITY;
    for (const rt::Value& item : editor->notes->items) {
        // Equal times are allowed, since notes in different lanes may share a row.
        EXPECT_GE(item.as<MetaNote>()->strumTime, last);
        last = item.as<MetaNote>()->strumTime;
    }
    // The new note must also be in the group of rendered notes, not only in the chart's full list.
    EXPECT_TRUE(editor->curRenderedNotes->members->items.end() !=
                std::find(editor->curRenderedNotes->members->items.begin(), editor->curRenderedNotes->members->items.end(),
                          rt::Value(added)));
    key(SDLK_1);
    EXPECT_EQ(editor->notes->length(), before);
    EXPECT_EQ(noteAt(150, 0), nullptr);
    // Off, the keys place nothing.
    editor->vortexEnabled = false;
    key(SDLK_1);
    EXPECT_EQ(editor->notes->length(), before);
}

TEST_F(ChartingStateFrame, QAndEChangeTheSelectedSustains) {
    editor->susLengthStepper = standIn<VorpaUINumericStepper>(0, 0, 1, 0, -4800, 4800, 3);
    // The three notes do not start alike: the one at 2399 ends at 375 after a step of 75, so it
    // began at 300, while the other two began at 0.
    for (MetaNote* note : {noteAt(600, 5), noteAt(2399, 6), noteAt(3000, 4)}) editor->selectedNotes->push(note);
    key(SDLK_e);
    EXPECT_EQ(editor->susLengthStepper->value, 75);
    EXPECT_EQ(noteAt(600, 5)->sustainLength, 75);
    EXPECT_EQ(noteAt(2399, 6)->sustainLength, 375);
    EXPECT_EQ(noteAt(3000, 4)->sustainLength, 75);
    // SHIFT makes the step four times as long, 300 ms: 375 falls to 75, and 75 stops at 0 instead
    // of going negative.
    key(SDLK_q, KMOD_LSHIFT);
    EXPECT_EQ(noteAt(2399, 6)->sustainLength, 75);
    EXPECT_EQ(noteAt(600, 5)->sustainLength, 0);
    editor->selectedNotes = rt::make<rt::Array>(std::initializer_list<rt::Value>{noteAt(2399, 6)});
    key(SDLK_e);
    // The stepper follows the note now selected, 75 + 75, and not the notes of the earlier
    // selection.
    EXPECT_EQ(editor->susLengthStepper->value, 150);
}

TEST_F(ChartingStateFrame, TheViewScrollsThePlayheadToTheMiddleOfTheScreen) {
    // 2700 ms: step 18, in section 1, whose grid has the lighter colours; the playhead row is at
    // the middle of the screen, so section 1's first row (step 16) shows 80 pixels above it.
    music->set_time(2700);
    frame();
    frame();
    EXPECT_DOUBLE_EQ(OrbG::camera->scroll->y, 18 * 40 - 360);
    const rt::Ref<platform::BitmapData> shown = app->readFrame();
    const int32_t column = static_cast<int32_t>(editor->gridBg->x) + 10;
    // The scroll is 360, so screen row 300 is 660 in the grid, or 660 / 40 = 16.5: inside step 16,
    // the first of section 1. Row 260 below gives 15.5, the last step of section 0. Two shades are
    // accepted for each section.
    const uint32_t inCurrent = shown->getPixel32(column, 360 - 60);
    const uint32_t inPrevious = shown->getPixel32(column, 360 - 100);
    EXPECT_TRUE(inCurrent == 0xFFDFDFDF || inCurrent == 0xFFBFBFBF) << std::hex << inCurrent;
    EXPECT_TRUE(inPrevious == 0xFF5F5F5F || inPrevious == 0xFF4A4A4A) << std::hex << inPrevious;
}

TEST_F(ChartingStateFrame, F1ShowsAndHidesTheTips) {
    key(SDLK_F1);
    EXPECT_TRUE(editor->fullTipText->visible && editor->tipBg->visible);
    EXPECT_NE(editor->fullTipText->text.find("Ctrl + S - Quicksave"), std::string::npos);
    key(SDLK_F1);
    EXPECT_FALSE(editor->fullTipText->visible || editor->tipBg->visible);
}

// All of the F1 help is on screen, at a readable size.
TEST_F(ChartingStateFrame, TheHelpFitsTheWindow) {
    key(SDLK_F1);
    OrbText& help = *editor->fullTipText;
    ASSERT_TRUE(help.visible);
    const rt::Ref<OrbRect> shown = help.getScreenBounds();
    EXPECT_GE(shown->y, 0);
    EXPECT_LE(shown->y + shown->height, 720);
    EXPECT_GE(shown->x, 0);
    EXPECT_LE(shown->x + shown->width, 1280);
    // The minimum size keeps the help from fitting merely by being shrunk, and the text checks
    // keep it from fitting by losing these lines.
    EXPECT_GE(help.get_size(), 16);
    EXPECT_NE(help.text.find("W/S/Mouse Wheel - Move Conductor's Time"), std::string::npos);
    EXPECT_NE(help.text.find("Ctrl + S - Quicksave"), std::string::npos);
}

// With Control held, A and S do only their Control shortcuts (select the section's notes, save):
// the view stays in its section and the playhead where it was, however long the keys are held.
TEST_F(ChartingStateFrame, ControlAAndControlSDoOnlyTheirShortcuts) {
    const std::string file = (std::filesystem::current_path() / "quick.json").string();
    // The path and the set of chosen files are static and outlive the fixture, so the test resets
    // both at its end.
    Song::chartPath = file;
    ChartingState::chosenChartFiles.insert(file);
    struct Case {
        const char* name;
        SDL_Keycode key;
        int32_t heldFrames;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"Control+A", SDLK_a, 1, [&] { EXPECT_EQ(editor->selectedNotes->length(), editor->curRenderedNotes->length); }},
        {"Control+S held", SDLK_s, 10, [&] { EXPECT_TRUE(std::filesystem::exists(file)); }},
    };
    // Starts in section 1 because a plain A would be seen to go back to section 0 from here. In
    // section 0 it would change nothing and the check would prove nothing.
    key(SDLK_d);
    ASSERT_EQ(editor->curSec, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double time = music->get_time();
        // Control goes down before the letter and comes up after it, so the letter is never held
        // alone.
        sdlKey(true, SDLK_LCTRL, KMOD_LCTRL);
        sdlKey(true, c.key, KMOD_LCTRL);
        frames(c.heldFrames);
        sdlKey(false, c.key, KMOD_LCTRL);
        sdlKey(false, SDLK_LCTRL);
        EXPECT_EQ(editor->curSec, 1);
        EXPECT_DOUBLE_EQ(music->get_time(), time);
        c.check();
    }
    ChartingState::chosenChartFiles.clear();
    Song::chartPath.reset();
}

TEST_F(ChartingStateFrame, TheInformationBoxTellsWhereThePlayheadIs) {
    key(SDLK_d);
    frame();
    // Section 1 starts at 2400 ms, which at 150 ms a step is step 16 and, with four steps to a
    // beat, beat 4.
    EXPECT_EQ(editor->infoText->text,
              "0:02.40 / 0:07.20\n\nSection: 1\nBeat: 4\nStep: 16\n\nBeat Snap: 16 / 16\nSelected: 0");
}

TEST_F(ChartingStateFrame, F12OpensThePlayTestAndItsEndBringsThePanelsBack) {
    key(SDLK_F12);
    ASSERT_NE(dynamic_cast<EditorPlayState*>(editor->subState.get()), nullptr);
    EXPECT_FALSE(editor->mainBox->visible || editor->infoBox->visible || editor->upperBox->visible);
    // Closes the sub-state directly, without a key. The upper box comes back visible but
    // minimized, which is why its background stays hidden.
    editor->closeSubState();
    EXPECT_TRUE(editor->mainBox->visible && editor->infoBox->visible && editor->upperBox->visible);
    EXPECT_TRUE(editor->upperBox->isMinimized);
    EXPECT_FALSE(editor->upperBox->bg->visible);
}

TEST_F(ChartingStateFrame, WithoutMusicThePlayTestIsRefused) {
    OrbG::sound->music = nullptr;
    editor->openEditorPlayState();
    EXPECT_EQ(editor->subState, nullptr);
    EXPECT_EQ(editor->outputTxt->text, "Load a valid song to preview!");
    // The mask drops the alpha byte, so only the red itself is compared.
    EXPECT_EQ(editor->outputTxt->color & 0xFFFFFF, 0xFF0000u);
}

TEST_F(ChartingStateFrame, LeavesForThePlayStateWithTheChart) {
    const rt::Value chart = PlayState::SONG;
    editor->goToPlayState();
    // The pointer is hidden by the call itself, before PlayState is reached. The song's name is
    // then read again to show that the chart came through the change of state.
    EXPECT_FALSE(OrbG::mouse->visible);
    ASSERT_NE(reach<PlayState>(1800), nullptr);
    EXPECT_EQ(rt::getField(PlayState::SONG, "song").toString(), "Grid");
}

}  // namespace
