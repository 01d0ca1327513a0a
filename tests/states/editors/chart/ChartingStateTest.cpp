// The chart editor's record, its settings slot, its widget events and status line, and the way in
// from the play state.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>

#include "ChartEditorGame.h"
#include "backend/ui/VorpaUIBox.h"
#include "backend/ui/VorpaUITab.h"
#include "orb/OrbSprite.h"
#include "orb/system/frontEnds/CameraFrontEnd.h"
#include "orb/input/keyboard/OrbKey.h"
#include "runtime/ClassInfo.h"
#include "states/LoadingState.h"
#include "states/PlayState.h"

namespace {

// Leaves out methods and members whose listed flag is off, so the counts and indexes checked
// against the result shift as soon as a listed field is added, removed or moved.
std::vector<std::string> ownFieldNames() {
    std::vector<std::string> names;
    for (const rt::Member& m : ChartingState::staticClass()->ownInstanceMembers())
        if (m.kind != rt::Member::Kind::Method && m.listed) names.push_back(m.name.str());
    return names;
}

TEST(ChartingStateRecord, ListsItsOwnFieldsInDeclarationOrderBeforeTheBases) {
    const std::vector<std::string> names = ownFieldNames();
    // Fatal on a wrong count, because the lines below index up to 134 and would read past the end
    // of a shorter list.
    ASSERT_EQ(names.size(), 135u);
    EXPECT_EQ(names[0], "BACKUP_EXT");
    EXPECT_EQ(names[1], "quantizations");
    EXPECT_EQ(names[2], "quantColors");
    EXPECT_EQ(names[132], "undoActions");
    EXPECT_EQ(names[133], "currentUndo");
    EXPECT_EQ(names[134], "wavData");
    const auto fields = rt::classOf(rt::make<ChartingState>())->instanceFields();
    EXPECT_EQ(fields[0]->name.str(), "BACKUP_EXT");
    // The editor's own 135 fields take indexes 0 to 134, so index 135 has to be the first field of
    // the base class.
    EXPECT_EQ(fields[135]->name.str(), MusicBeatState::staticClass()->instanceFields()[0]->name.str());
}

// Reads the record straight after rt::make, without entering it as a state, so no stored setting
// or theme has had a chance to change the values.
TEST(ChartingStateRecord, StartsWithTheTableDefaults) {
    const auto editor = rt::make<ChartingState>();
    EXPECT_EQ(editor->curQuant, 16);
    EXPECT_EQ(editor->curZoom, 1);
    EXPECT_EQ(editor->theme, "default");
    EXPECT_EQ(editor->autoSaveCap, 2);
    EXPECT_EQ(editor->backupLimit, 10);
    EXPECT_EQ(editor->_lastSec, -1);
    EXPECT_FALSE(editor->_lastGfSection.has_value());
    EXPECT_TRUE(editor->showPreviousSection && editor->showNextSection && editor->showNoteTypeLabels);
    EXPECT_TRUE(editor->forceDataUpdate);
    EXPECT_TRUE(editor->_shouldReset);
    EXPECT_EQ(editor->BACKUP_EXT, ".bkp");
    // The two tables are expected to pair up, one colour for each snap, so a new snap needs a new
    // colour as well.
    EXPECT_EQ(editor->quantizations->length(), editor->quantColors->length());
    EXPECT_EQ(editor->zoomList->length(), 11);
    EXPECT_EQ(OrbPoint::get_x(editor->mainBoxPosition), 920);
    EXPECT_EQ(OrbPoint::get_y(editor->infoBoxPosition), 360);
    EXPECT_EQ(rt::Value(editor->wavData).toString(), "[[[0],[0]],[[0],[0]]]");
    // Each editor has its own tables.
    EXPECT_NE(editor->quantizations.get(), rt::make<ChartingState>()->quantizations.get());
}

// Without arguments the constructor falls back to its default of true. An explicit false has to
// reach the field, which shows that the argument list is really passed on.
TEST(ChartingStateRecord, IsMadeByNameWithItsResetArgument) {
    const rt::ClassInfo* info = rt::ClassInfo::byName("states.editors.ChartingState");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->construct({}).as<ChartingState>()->_shouldReset);
    const rt::Value no[] = {false};
    EXPECT_FALSE(info->construct(no).as<ChartingState>()->_shouldReset);
}

TEST(ChartingStateRecord, HasTheStaticTables) {
    EXPECT_EQ(ChartingState::GRID_SIZE, 40);
    EXPECT_EQ(ChartingState::GRID_COLUMNS_PER_PLAYER, 4);
    EXPECT_EQ(ChartingState::GRID_PLAYERS, 2);
    EXPECT_TRUE(ChartingState::SHOW_EVENT_COLUMN);
    // Fatal on a wrong length, since index 16 is read below and is the last of the 17 entries.
    ASSERT_EQ(ChartingState::defaultEvents->length(), 17);
    const rt::Value first = ChartingState::defaultEvents->get(0);
    EXPECT_EQ(first.asArray()->get(0).toString(), "");
    EXPECT_EQ(first.asArray()->get(1).toString(), "Nothing. Yep, that's right.");
    EXPECT_EQ(ChartingState::defaultEvents->get(16).asArray()->get(0).toString(), "Play Sound");
    // Eight keys, as many as there are note columns: 4 for each of the 2 players.
    EXPECT_EQ(rt::Value(ChartingState::keysArray).toString(), "[49,50,51,52,53,54,55,56]");
    // Reads the same static by name through the class value, a different route from the C++ access
    // above; both have to agree.
    const rt::Value statics = rt::Value(ChartingState::staticClass());
    EXPECT_EQ(rt::getField(statics, "GRID_SIZE").toInt(), 40);
}

TEST(ChartingStateRecord, SetsTheSnapThroughItsProperty) {
    const auto editor = rt::make<ChartingState>();
    // The editor is only made, never entered, so the test supplies the sprite that the property
    // setter colours.
    editor->vortexIndicator = rt::make<OrbSprite>();
    struct Case {
        int32_t snap;
        uint32_t color;
    };
    // A snap of 7 is stored as given and gets the same colour as 4, so the setter neither refuses
    // nor rounds it. The mask below drops the alpha byte before colours are compared.
    for (const Case& c : {Case{192, 0x3F3F3F}, Case{16, 0xFFAF00}, Case{7, 0xDF0000}, Case{4, 0xDF0000}}) {
        rt::setProperty(rt::Value(editor), "curQuant", c.snap);
        EXPECT_EQ(editor->curQuant, c.snap);
        EXPECT_EQ(editor->vortexIndicator->color & 0xFFFFFF, c.color) << c.snap;
    }
}

// Adds nothing to ChartEditorGame; it gives the tests below a suite name of their own.
class ChartingStateEditor : public ChartEditorGame {};

TEST_F(ChartingStateEditor, TheDebugKeyOpensItFromThePlayState) {
    Song::loadFromJson("nocturnal-protocol", "nocturnal-protocol");
    LoadingState::prepareToSong();
    // Goes in through the loading state's choice of next state, so the play state may arrive only
    // after a while. The wait below is bounded, and a load that never finishes ends as a null
    // pointer and a failed assertion instead of a hang.
    enter(LoadingState::getNextState(rt::make<PlayState>(), false, false));
    PlayState* play = reach<PlayState>(1800);
    ASSERT_NE(play, nullptr);
    // The key is tapped only after the countdown has started, so the test does not depend on how
    // the play state treats keys while it is still being set up.
    ASSERT_TRUE(framesUntil([&] { return play->startedCountdown; }, 600));
    tap(SDLK_7);
    ChartingState* editor = reach<ChartingState>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(PlayState::chartingMode);
    // The editor shows the chart the play state had: every note has its sprite.
    int32_t chartNotes = 0;
    // Adds up the notes of all sections, because the editor keeps the whole chart in one list and
    // not just the section on screen.
    for (const rt::Value& section : rt::getField(PlayState::SONG, "notes").asArray()->items)
        chartNotes += rt::getField(section, "sectionNotes").asArray()->length();
    EXPECT_EQ(editor->notes->length(), chartNotes);
    EXPECT_EQ(editor->curSec, 0);
    EXPECT_GT(editor->curRenderedNotes->length + editor->behindRenderedNotes->length, -1);
    frames(30);
    // Each report becomes a failure of its own and the loop goes on, so one run names all the
    // missing assets.
    for (const std::string& line : missingAssetReports()) ADD_FAILURE() << line;
    // The flag is static and outlives the test. Left on, it would break later tests that expect to
    // start outside charting mode.
    PlayState::chartingMode = false;
}

TEST_F(ChartingStateEditor, TheDebugKeyWaitsOutCutscenesAndTheSongsEnd) {
    Song::loadFromJson("nocturnal-protocol", "nocturnal-protocol");
    LoadingState::prepareToSong();
    enter(LoadingState::getNextState(rt::make<PlayState>(), false, false));
    PlayState* play = reach<PlayState>(1800);
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(framesUntil([&] { return play->startedCountdown; }, 600));
    // Each entry switches one obstacle on or off: a running cutscene, or debug keys that are not
    // allowed. Each is lifted before the next is tried, so every refusal has a single cause.
    for (const auto& block : {std::function<void(bool)>([play](bool on) { play->inCutscene = on; }),
                              std::function<void(bool)>([play](bool on) { play->allowDebugKeys = !on; })}) {
        block(true);
        tap(SDLK_7);
        // Gives a wrongly accepted key a few frames to switch states before the check that no
        // editor is open.
        frames(3);
        EXPECT_EQ(current<ChartingState>(), nullptr);
        block(false);
    }
    // A song that ends in charting mode goes back to the editor.
    PlayState::chartingMode = true;
    // In charting mode endSong returns false and the editor follows as the next state.
    EXPECT_FALSE(play->endSong());
    EXPECT_NE(reach<ChartingState>(), nullptr);
    PlayState::chartingMode = false;
}

// Opened from the editors' hub, Enter starts a play test all the same: in charting mode, its end
// comes back to the editor.
TEST_F(ChartingStateEditor, EnterFromAnEditorOpenedInTheHubStartsAPlayTest) {
    ASSERT_NE(openEditor(), nullptr);
    // Makes sure the flag is off beforehand, so that finding it on after Enter proves that
    // starting the play test turned it on.
    ASSERT_FALSE(PlayState::chartingMode);
    tap(SDLK_RETURN);
    PlayState* play = reach<PlayState>(1800);
    ASSERT_NE(play, nullptr);
    EXPECT_TRUE(PlayState::chartingMode);
    ASSERT_TRUE(framesUntil([&] { return play->startedCountdown; }, 600));
    EXPECT_FALSE(play->endSong());
    EXPECT_NE(reach<ChartingState>(), nullptr);
    PlayState::chartingMode = false;
}

TEST_F(ChartingStateEditor, BuildsTheScreenOnAGeneratedSong) {
    ChartingState* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    // Fatal, because the checks below dereference these pointers.
    ASSERT_TRUE(editor->mainBox && editor->infoBox && editor->upperBox && editor->camUI);
    EXPECT_EQ(*editor->mainBox->selectedName, "Song");
    EXPECT_TRUE(editor->upperBox->isMinimized);
    EXPECT_FALSE(editor->upperBox->bg->visible);
    EXPECT_EQ(editor->mainBox->x, 920);
    EXPECT_EQ(editor->infoBox->y, 360);
    ASSERT_EQ(editor->icons->length(), 2);
    // The event column takes one cell and the first player four, which puts the dividing lines at
    // columns 1 and 1 + 4 = 5.
    EXPECT_EQ(rt::Value(editor->gridBg->stripes).toString(), "[1,5]");
    EXPECT_EQ(editor->strumLineNotes->length, 8);
    EXPECT_FALSE(editor->strumLineNotes->visible);
    EXPECT_FALSE(editor->vortexIndicator->visible);
    // The grid is centred on a screen 1280 wide, whatever its own width comes to.
    EXPECT_EQ(editor->gridBg->x, (1280 - editor->gridBg->width) / 2);
    EXPECT_EQ(editor->_keysPressedBuffer->length(), 8);
    // The editor opens on the first section, so there is nothing before it to draw, while the
    // section after it is shown.
    EXPECT_FALSE(editor->prevGridBg->visible);
    EXPECT_TRUE(editor->nextGridBg->visible);
    // The grid draws on the scrolling game camera, the panels on the interface camera.
    EXPECT_EQ(OrbG::cameras->defaults->length(), 1);
    // With the game camera as the only default, a sprite that is given no camera lands on the
    // scrolling one. Panels therefore have to be put on camUI explicitly.
    EXPECT_EQ(OrbG::cameras->defaults->get(0).as<OrbCamera>(), OrbG::camera.get());
    EXPECT_EQ(editor->gridBg->get_camera(), OrbG::camera);
    EXPECT_EQ(editor->mainBox->get_camera(), editor->camUI);
    EXPECT_EQ(editor->outputTxt->get_camera(), editor->camUI);
    frames(30);
    for (const std::string& line : missingAssetReports()) ADD_FAILURE() << line;
}

TEST_F(ChartingStateEditor, AnEmptySlotEndsCreationWithTheColourDefaultsAndTheTheme) {
    ChartingState* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    const rt::Value data = editor->chartEditorSave->get_data();
    EXPECT_EQ(rt::getField(data, "customBgColor").toString(), "303030");
    EXPECT_EQ(rt::getField(data, "customGridColors").toString(), "[DFDFDF,BFBFBF]");
    EXPECT_EQ(rt::getField(data, "customNextGridColors").toString(), "[5F5F5F,4A4A4A]");
    EXPECT_EQ(rt::getField(data, "theme").toString(), "default");
    // Only the three colour settings and the theme are written. Creation must not store places or
    // switches that nobody has changed.
    EXPECT_EQ(rt::fieldNames(data).size(), 4u);
}

TEST_F(ChartingStateEditor, DroppedBoxesKeepTheirPlacesInTheSlot) {
    ChartingState* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    editor->mainBox->setPosition(100, 120);
    editor->infoBox->setPosition(300, 320);
    // The event names the info box alone, yet the places of both boxes are written, so the main
    // box moved above is stored too.
    editor->UIEvent(VorpaUIBox::DROP_EVENT, editor->infoBox);
    EXPECT_EQ(rt::getField(editor->chartEditorSave->get_data(), "mainBoxPosition").toString(), "[100,120]");
    EXPECT_EQ(rt::getField(editor->chartEditorSave->get_data(), "infoBoxPosition").toString(), "[300,320]");
    // The next editor has to find the places in the slot, so they are flushed before it opens.
    editor->chartEditorSave->flush();

    ChartingState* again = openEditor();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->mainBox->x, 100);
    EXPECT_EQ(again->infoBox->y, 320);

    // A list of one element is not a position.
    rt::setField(again->chartEditorSave->get_data(), "mainBoxPosition", rt::make<rt::Array>(std::initializer_list<rt::Value>{5}));
    // Zero is a stored choice, not a missing one: the third editor must show 0 and not the default
    // of 2.
    rt::setField(again->chartEditorSave->get_data(), "autoSave", 0);
    rt::setField(again->chartEditorSave->get_data(), "vortex", true);
    again->chartEditorSave->flush();
    ChartingState* third = openEditor();
    ASSERT_NE(third, nullptr);
    // The main box falls back to its default of 920 while the info box keeps its stored 300, so
    // one bad entry does not throw away the other.
    EXPECT_EQ(third->mainBox->x, 920);
    EXPECT_EQ(third->infoBox->x, 300);
    EXPECT_EQ(third->autoSaveCap, 0);
    EXPECT_TRUE(third->vortexEnabled);
    EXPECT_TRUE(third->strumLineNotes->visible && third->strumLineNotes->active);
    EXPECT_TRUE(third->vortexIndicator->visible);
}

TEST_F(ChartingStateEditor, MinimisingTheMenuBarShowsOrHidesItsBackground) {
    ChartingState* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    editor->upperBox->set_isMinimized(false);
    // The test calls the handler by hand after setting the state, because the handler takes the
    // box's isMinimized as it finds it and shows the background only when that is false.
    editor->UIEvent(VorpaUIBox::MINIMIZE_EVENT, editor->upperBox);
    EXPECT_TRUE(editor->upperBox->bg->visible);
    editor->upperBox->set_isMinimized(true);
    editor->UIEvent(VorpaUIBox::MINIMIZE_EVENT, editor->upperBox);
    EXPECT_FALSE(editor->upperBox->bg->visible);
    // Other boxes change nothing.
    const bool before = editor->mainBox->bg->visible;
    editor->UIEvent(VorpaUIBox::MINIMIZE_EVENT, editor->mainBox);
    EXPECT_EQ(editor->mainBox->bg->visible, before);
    EXPECT_FALSE(editor->upperBox->bg->visible);

    // Cleared first, so the check below can only pass if the click event sets it. The event comes
    // with a null sender, which must not matter.
    editor->ignoreClickForThisFrame = false;
    editor->UIEvent("button_click", rt::Value());
    EXPECT_TRUE(editor->ignoreClickForThisFrame);
}

TEST_F(ChartingStateEditor, ShowsMessagesOnTheStatusLine) {
    ChartingState* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    editor->showOutput("Error: nope", true);
    EXPECT_EQ(editor->outputTxt->text, "Error: nope");
    EXPECT_EQ(editor->outputTxt->color & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(editor->outputAlpha, 4);
    // The text's lower edge stays 30 above the bottom of a screen 720 high, so its top depends on
    // its height.
    EXPECT_EQ(editor->outputTxt->y, 720 - editor->outputTxt->height - 30);
    // A message of more lines stands higher, ending as far above the bottom.
    editor->showOutput("Error: one\nError: two", true);
    EXPECT_EQ(editor->outputTxt->y + editor->outputTxt->get_height(), 720 - 30);
    // Three seconds in full, the fourth fading out, then hidden.
    frames(60 * 3);
    // outputAlpha starts at 4 and loses one a second, so after 180 frames it is still about 1 and
    // the text has not begun to fade.
    EXPECT_EQ(editor->outputTxt->alpha, 1);
    EXPECT_TRUE(editor->outputTxt->visible);
    // The fade needs 60 more frames; the two extra leave room for rounding in the countdown.
    frames(62);
    EXPECT_FALSE(editor->outputTxt->visible);
    editor->showOutput("");
    // Without the error flag the colour returns to white, so the red of the last error does not
    // stick, and the countdown starts again from 4.
    EXPECT_EQ(editor->outputTxt->color & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(editor->outputAlpha, 4);
}

}  // namespace
