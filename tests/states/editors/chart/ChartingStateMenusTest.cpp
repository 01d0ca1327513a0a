// The chart editor's menus and pages driven with the mouse and the keyboard: each widget, what
// the user does to it, and what that does to the chart in PlayState.SONG or to the editor.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "ChartMenusGame.h"
#include "backend/ui/VorpaUIRadioGroup.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/OrbG.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "runtime/ClassInfo.h"
#include "runtime/Json.h"
#include "states/editors/content/BasePrompt.h"
#include "states/editors/content/Prompt.h"

namespace {

// Builds a script array from a brace list. Nested calls make up the chart's event tree, which is
// arrays inside arrays, so a lone entry still needs its own list().
rt::Ref<rt::Array> list(std::initializer_list<rt::Value> items) { return rt::make<rt::Array>(items); }
// One event as the chart holds it: name at index 0, first value at 1, second value at 2. The
// Events page tests read entries back by these indexes, so the order has to stay.
rt::Value event(const char* name, const char* v1, const char* v2) {
    return rt::Value(list({rt::Value(name), rt::Value(v1), rt::Value(v2)}));
}

// Fixture shared by these tests. The chart under edit is the global PlayState::SONG and the open
// editor is reached through the editor member, so a helper called after an edit sees its result.
// Helpers that go through editor need one to be open.
class ChartingStateMenusTest : public ChartMenusGame {
protected:
    static rt::Value song(const char* field) { return rt::getField(PlayState::SONG, field); }
    // Tells a removed key from one that is kept with a null value, which song() alone would not
    // make plain. The Data page test needs both: a blanked gameOverSound is gone, while a blanked
    // splashSkin stays as null.
    static bool songHas(const char* field) { return PlayState::SONG.asRecord()->has(field); }
    // Reads the editor's own save data, as opposed to the chart. Tests use it to see that a
    // setting was stored and not just applied to the running editor.
    rt::Value saved(const char* key) const { return rt::getField(editor->chartEditorSave->get_data(), key); }
    rt::Value section(int32_t index) const { return rt::deref(song("notes").asArray()).get(index); }
    rt::Value sectionField(int32_t index, const char* key) const { return rt::getField(section(index), key); }

    // The generated song with three event entries in its second section: one of three events,
    // one of one, one of two.
    ChartingState& openWithEvents() {
        // The events have to be written into the loaded song before the editor is made, because
        // the editor builds its markers from PlayState::SONG. At 128 BPM a section of four beats
        // lasts 1875 ms, so section 1 runs from 1875 to 3750 and takes in the entries at 1875,
        // 2000 and 2500.
        Song::loadFromJson("nocturnal-protocol", "nocturnal-protocol");
        rt::setField(PlayState::SONG, "events",
                     rt::Value(list({rt::Value(list({rt::Value(1875.0), rt::Value(list({event("Hey!", "BF", "0.5"),
                                                                                        event("Set GF Speed", "2", ""),
                                                                                        event("Play Sound", "x", "1")}))})),
                                     rt::Value(list({rt::Value(2000.0), rt::Value(list({event("Hey!", "", "")}))})),
                                     rt::Value(list({rt::Value(2500.0), rt::Value(list({event("Kill Henchmen", "", ""),
                                                                                        event("Hey!", "GF", "")}))}))})));
        ChartingState& state = openEditorOnLoadedChart();
        showSection(1);
        return state;
    }
    // Opens an editor on PlayState::SONG exactly as it stands, loading no song itself. Callers can
    // therefore prepare the chart or the saved settings first, and a second call makes a new
    // editor over the same chart.
    ChartingState& openEditorOnLoadedChart() {
        // Both flags are set before enterState so that no fade runs in either direction; the few
        // frames afterwards would otherwise be spent in a transition instead of a settled editor.
        OrbTransitionableState::skipNextTransIn = true;
        OrbTransitionableState::skipNextTransOut = true;
        editor = enterState(rt::make<ChartingState>());
        frames(3);
        return *editor;
    }
    // The playhead at the start of the section, which the editor then shows.
    void showSection(int32_t index) {
        // The extra millisecond puts the playhead inside the section and not on the edge it shares
        // with the one before: section 1 gets 1876, not 1875. Without a music track this step is
        // skipped and loadSection alone picks the section.
        if (OrbSound* music = OrbG::sound->music.get()) music->set_time(editor->cachedSectionTimes->get(index).toFloat() + 1);
        editor->loadSection(index);
        frame();
    }
    // The sprites of the shown section, notes or event markers.
    std::vector<MetaNote*> shown(bool markers) const {
        // Members that are no MetaNote are passed over, and the order is that of the group. The
        // pointers are plain ones into the editor's sprites, so fetch them again after an edit
        // that remakes sprites, such as a change of note type.
        std::vector<MetaNote*> found;
        for (const rt::Value& v : editor->curRenderedNotes->members->items)
            if (MetaNote* note = v.as<MetaNote>(); note && note->isEvent == markers) found.push_back(note);
        return found;
    }
    // Reads the lane from index 1 of the chart entry behind the sprite, so it shows what would be
    // saved and not where the sprite is drawn. Lanes 0 to 3 are one half of the grid, 4 to 7 the
    // other.
    std::vector<int32_t> shownLanes() const {
        std::vector<int32_t> lanes;
        for (MetaNote* note : shown(false)) lanes.push_back(note->songData->get(1).toInt());
        return lanes;
    }
    // Sets the selection directly instead of clicking on the grid, so onSelectNote has to be
    // called by hand for the pages to take up the new selection. An empty list clears it.
    void select(std::initializer_list<MetaNote*> sprites) {
        editor->selectedNotes = rt::make<rt::Array>();
        for (MetaNote* sprite : sprites) editor->selectedNotes->push(rt::Value(sprite));
        editor->onSelectNote();
        frame();
    }
    // An editor without an output line gives the same empty string as a blank line. Tests that
    // expect no message therefore blank the line first and then look for "".
    std::string output() const { return editor->outputTxt ? editor->outputTxt->text : ""; }
    // The mask drops the alpha byte, so the check is for pure red at whatever opacity the line
    // has.
    bool outputIsError() const { return editor->outputTxt && (editor->outputTxt->color & 0xFFFFFF) == 0xFF0000; }
    // Null when no sub-state is open and also when the open one is not a BasePrompt, so tests
    // assert on it before they reach for widgets.
    BasePrompt* popup() const { return dynamic_cast<BasePrompt*>(editor->subState.get()); }
    // The widgets of the open pop-up of class W, in the order they were added.
    template <class W>
    std::vector<W*> popupWidgets() const {
        // The cast also accepts classes derived from W: a numeric stepper is an input text, so
        // asking for input texts returns steppers too. The result is empty without a pop-up, so
        // check that one is open or check the size before indexing.
        std::vector<W*> found;
        if (BasePrompt* prompt = popup())
            for (const rt::Value& v : prompt->members->items)
                if (W* w = dynamic_cast<W*>(v.as<OrbBasic>())) found.push_back(w);
        return found;
    }
    VorpaUIButton* popupButton(const std::string& label) const {
        for (VorpaUIButton* b : popupWidgets<VorpaUIButton>())
            if (b->label == label) return b;
        return nullptr;
    }
    void pressPopupButton(const std::string& label) {
        // A failed ASSERT leaves this helper and not the test that called it. It keeps the null
        // button from being clicked, and the test then goes on to its next line with the failure
        // recorded.
        VorpaUIButton* b = popupButton(label);
        ASSERT_NE(b, nullptr) << label;
        clickOn(*b);
    }
};

// ---------------------------------------------------------------- Charting page

TEST_F(ChartingStateMenusTest, ChartingPageSwitchesAreSavedAndVolumesReachTheTracks) {
    ChartingState& state = openEditor();
    openPage("Charting");
    EXPECT_EQ(state.playbackSlider->value, 1);
    EXPECT_EQ(state.instVolumeStepper->value, 0.6);

    struct Switch {
        VorpaUICheckBox* box;
        const char* key;
    };
    // The save holds nothing for a switch until it is first used. After that, turning it off
    // stores false and does not remove the key.
    for (const Switch& s : {Switch{state.mouseSnapCheckBox.get(), "mouseScrollSnap"},
                            Switch{state.ignoreProgressCheckBox.get(), "ignoreProgressWarns"}}) {
        EXPECT_TRUE(saved(s.key).isNull()) << s.key;
        tick(*s.box);
        EXPECT_EQ(saved(s.key), rt::Value(true)) << s.key;
        tick(*s.box);
        EXPECT_EQ(saved(s.key), rt::Value(false)) << s.key;
    }

    for (VorpaUINumericStepper* stepper : {state.hitsoundPlayerStepper.get(), state.hitsoundOpponentStepper.get(),
                                           state.metronomeStepper.get()}) {
        pressPlus(*stepper);
        EXPECT_NEAR(stepper->value, 0.2, 1e-9);
    }

    OrbSound* music = OrbG::sound->music.get();
    ASSERT_NE(music, nullptr);
    // One press is a step of 0.1, so the track goes from 0.6 to 0.5 here and to 0.4 at the second
    // press below. The comparisons allow a tiny error because such decimals are not exact in
    // binary.
    pressMinus(*state.instVolumeStepper);
    EXPECT_NEAR(state.instVolumeStepper->value, 0.5, 1e-9);
    EXPECT_NEAR(music->get_volume(), 0.5, 1e-9);
    tick(*state.instMuteCheckBox);
    EXPECT_EQ(music->get_volume(), 0);
    // A change while muted keeps the track silent; unmuting brings the stepper's value back.
    pressMinus(*state.instVolumeStepper);
    EXPECT_EQ(music->get_volume(), 0);
    tick(*state.instMuteCheckBox);
    EXPECT_NEAR(music->get_volume(), 0.4, 1e-9);

    pressMinus(*state.playerVolumeStepper);
    EXPECT_NEAR(state.vocals->get_volume(), 0.9, 1e-9);
    // The opponent is muted first, while the player's track still sounds at 0.9, so the two boxes
    // are seen to act on separate tracks.
    tick(*state.opponentMuteCheckBox);
    EXPECT_EQ(state.opponentVocals->get_volume(), 0);
    tick(*state.playerMuteCheckBox);
    EXPECT_EQ(state.vocals->get_volume(), 0);
}

TEST_F(ChartingStateMenusTest, PlaybackSliderSetsTheRateOfEveryTrack) {
    ChartingState& state = openEditor();
    openPage("Charting");
    VorpaUISlider& slider = *state.playbackSlider;
    // The handle moves sideways only, so one y serves both drags, while its x is read again for
    // the second drag because the first has moved it.
    const int32_t y = static_cast<int32_t>(slider.handle->y + slider.handle->get_height() / 2);
    // The drag ends 40 pixels past the end of the bar, so the value has to stop at the slider's
    // limit: 5 on the right, and 0.1 on the left in the second drag.
    drag(static_cast<int32_t>(slider.handle->x + 2), y, static_cast<int32_t>(slider.bar->x + slider.bar->get_width() + 40), y);
    EXPECT_EQ(state.playbackRate, 5);
    EXPECT_EQ(OrbG::sound->music->get_pitch(), 5);
    EXPECT_EQ(state.vocals->get_pitch(), 5);
    EXPECT_EQ(state.opponentVocals->get_pitch(), 5);
    drag(static_cast<int32_t>(slider.handle->x + 2), y, static_cast<int32_t>(slider.bar->x - 40), y);
    EXPECT_NEAR(state.playbackRate, 0.1, 1e-9);
}

// ---------------------------------------------------------------- Section page

TEST_F(ChartingStateMenusTest, SectionFlagsFollowTheirBoxes) {
    ChartingState& state = openEditor();
    showSection(1);
    openPage("Section");
    struct Flag {
        VorpaUICheckBox* box;
        const char* key;
    };
    for (const Flag& f : {Flag{state.mustHitCheckBox.get(), "mustHitSection"}, Flag{state.gfSectionCheckBox.get(), "gfSection"},
                          Flag{state.altAnimSectionCheckBox.get(), "altAnim"}}) {
        // The starting value is read from the chart and not assumed, so the test holds whatever
        // the song sets. The box has to agree with it first, which shows that opening section 1
        // filled the boxes from that section.
        const bool before = sectionField(1, f.key).toBool();
        EXPECT_EQ(f.box->checked, before) << f.key;
        tick(*f.box);
        EXPECT_EQ(sectionField(1, f.key), rt::Value(!before)) << f.key;
    }
}

TEST_F(ChartingStateMenusTest, SectionTempoAndLength) {
    ChartingState& state = openEditor();
    showSection(1);
    openPage("Section");
    EXPECT_EQ(state.changeBpmStepper->value, 128);
    // Ticking the box without touching the stepper writes the tempo the stepper shows, so the
    // section gets a bpm of 128 along with the flag.
    tick(*state.changeBpmCheckBox);
    EXPECT_EQ(sectionField(1, "changeBPM"), rt::Value(true));
    EXPECT_EQ(sectionField(1, "bpm").toFloat(), 128);

    tick(*state.changeBpmCheckBox);
    EXPECT_EQ(sectionField(1, "changeBPM"), rt::Value(false));
    // The box is off at this point. Typing a tempo is enough to turn the section's tempo change
    // on, in the chart and in the box alike.
    retype(*state.changeBpmStepper, "150");
    EXPECT_EQ(sectionField(1, "bpm").toFloat(), 150);
    EXPECT_EQ(sectionField(1, "changeBPM"), rt::Value(true));
    EXPECT_TRUE(state.changeBpmCheckBox->checked);

    struct Beats {
        const char* typed;
        double stored;
    };
    // Beats round to the nearest quarter: 3.13 is 12.52 quarters and becomes 13, or 3.25; 3.1 is
    // 12.4 and becomes 12, or 3; 3.38 is 13.52 and becomes 14, or 3.5. 40 stops at the upper limit
    // of 16.
    for (const Beats& b : {Beats{"3.13", 3.25}, Beats{"3.1", 3}, Beats{"3.38", 3.5}, Beats{"40", 16}}) {
        retype(*state.beatsPerSecStepper, b.typed);
        EXPECT_EQ(state.beatsPerSecStepper->value, b.stored) << b.typed;
        EXPECT_EQ(sectionField(1, "sectionBeats").toFloat(), b.stored) << b.typed;
    }
}

TEST_F(ChartingStateMenusTest, CopyPasteAndCopyLastSection) {
    ChartingState& state = openEditor();
    showSection(1);
    const int32_t before = state.notes->length();
    pressPageButton("Section", "Copy Section");
    ASSERT_EQ(state.copiedNotes->length(), 6);
    // Copied times count from the start of the section, so the first note, which lies right at the
    // start, is kept as 0. That is what lets a paste land in any other section.
    EXPECT_EQ(state.copiedNotes->get(0).asArray()->get(0).toFloat(), 0);
    EXPECT_EQ(output(), "Notes Copied: 6");
    EXPECT_FALSE(outputIsError());

    showSection(0);
    // Section 0 has no notes. Copying it reports an error and also empties the clipboard, so the
    // six notes copied before are gone; the steps below rely on that.
    pressPageButton("Section", "Copy Section");
    EXPECT_EQ(output(), "Nothing to copy!");
    EXPECT_TRUE(outputIsError());
    EXPECT_EQ(state.copiedNotes->length(), 0);

    // "Copy Last Section" from section 2 pastes section 1 and leaves the clipboard as it was.
    showSection(2);
    pressPageButton("Section", "Copy Last Section");
    EXPECT_EQ(state.notes->length(), before + 6);
    EXPECT_EQ(state.copiedNotes->length(), 0);
    // Section 2 has five notes of its own, and the six of section 1 come on top.
    EXPECT_EQ(shown(false).size(), 5u + 6u);

    // The clipboard is still empty from the copy of section 0. Had "Copy Last Section" gone
    // through it, this paste would add six notes instead of refusing.
    pressPageButton("Section", "Paste Section");
    EXPECT_EQ(output(), "Nothing to paste!");
    EXPECT_TRUE(outputIsError());
}

TEST_F(ChartingStateMenusTest, SwapMirrorAndDuetMoveTheShownNotes) {
    ChartingState& state = openEditor();
    showSection(1);
    const std::vector<int32_t> lanes = shownLanes();
    ASSERT_EQ(lanes, (std::vector<int32_t>{6, 5, 7, 4, 5, 6}));

    // Swapping moves a note by four lanes to the same arrow on the other half: 6 becomes 2, 5
    // becomes 1, 7 becomes 3 and 4 becomes 0. A second swap brings the lanes back.
    pressPageButton("Section", "Swap Section");
    EXPECT_EQ(shownLanes(), (std::vector<int32_t>{2, 1, 3, 0, 1, 2}));
    pressPageButton("Section", "Swap Section");
    EXPECT_EQ(shownLanes(), lanes);

    // Mirroring reverses the four lanes within a half, so no note changes sides: 4 trades with 7
    // and 5 with 6. It too undoes itself when pressed twice.
    pressPageButton("Section", "Mirror Notes");
    EXPECT_EQ(shownLanes(), (std::vector<int32_t>{5, 6, 4, 7, 6, 5}));
    pressPageButton("Section", "Mirror Notes");
    EXPECT_EQ(shownLanes(), lanes);

    // The number of undo steps is taken just before the press, since the swaps and mirrors above
    // may have left steps of their own. Doubling six notes to twelve must add one step, not one
    // for each new note.
    const int32_t steps = state.undoActions->length();
    pressPageButton("Section", "Duet Section");
    EXPECT_EQ(shownLanes().size(), 12u);
    EXPECT_EQ(state.undoActions->length(), steps + 1);
    // With notes on both halves the duet refuses.
    pressPageButton("Section", "Duet Section");
    EXPECT_EQ(output(), "You cannot press this button with notes on more than one side.");
    EXPECT_EQ(shownLanes().size(), 12u);
}

TEST_F(ChartingStateMenusTest, ClearTakesTheTickedKindsOutOfTheSection) {
    ChartingState& state = openWithEvents();
    const int32_t notesBefore = state.notes->length();
    const int32_t eventsBefore = state.events->length();
    ASSERT_EQ(shown(true).size(), 3u);
    // The selected sprite is an event marker, which this clearing of notes leaves in place. The
    // selection is emptied all the same, so nothing stays selected after a clear.
    select({shown(true)[0]});
    pressPageButton("Section", "Clear");
    EXPECT_EQ(state.notes->length(), notesBefore - 6);
    EXPECT_EQ(state.events->length(), eventsBefore);
    EXPECT_EQ(state.selectedNotes->length(), 0);
    EXPECT_TRUE(shown(false).empty());
    EXPECT_EQ(shown(true).size(), 3u);
}

// Each block edit of the Section page and each clearing of the Edit menu is one undo step of its
// own name: undoing it gives the chart back as it was, redoing it makes the edit again.
TEST_F(ChartingStateMenusTest, EachBlockEditIsOneUndoStepOfItsOwnName) {
    // This flips the box with the given caption and does not set it. A new editor starts with
    // "Notes" on and "Events" off, so calling it once for both leaves events as the kind the Clear
    // button takes.
    const auto ticked = [this](const char* kind) {
        for (const rt::Value& v : editor->mainBox->getTab("Section")->menu->get_members()->items)
            if (auto* box = v.as<VorpaUICheckBox>(); box && box->text->text == kind) tick(*box);
    };
    struct Case {
        const char* step;
        std::function<void()> edit;
    };
    const Case cases[] = {
        {"Clear Section", [this] { pressPageButton("Section", "Clear"); }},
        {"Clear Section", [&] {
             openPage("Section");
             ticked("Notes");
             ticked("Events");
             pressPageButton("Section", "Clear");
         }},
        {"Swap Section", [this] { pressPageButton("Section", "Swap Section"); }},
        {"Mirror Notes", [this] { pressPageButton("Section", "Mirror Notes"); }},
        {"Clear All Notes", [this] {
             pressMenuItem("Edit", "  Clear All Notes");
             click(540, 400);  // OK
         }},
        {"Clear All Events", [this] {
             pressMenuItem("Edit", "  Clear All Events");
             click(540, 400);  // OK
         }},
    };
    // Every entry the editor's sprites hold, by time.
    const auto entries = [this] {
        // Compares the chart entries behind the sprites and not the sprites themselves, as undo
        // and redo may bring an entry back on another sprite. Notes and events go into one list,
        // so a change to the wrong kind shows up as well.
        std::vector<std::string> out;
        for (const rt::Ref<rt::Array>& sprites : {editor->notes, editor->events})
            for (const rt::Value& v : sprites->items) out.push_back(rt::Value(v.as<MetaNote>()->songData).toString());
        // Sorting the texts makes two snapshots equal whenever they hold the same entries,
        // whatever order the sprites were put back in.
        std::sort(out.begin(), out.end());
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        // A new editor for each case gives the edit the untouched chart and an undo list without
        // the steps of the case before, so one Ctrl+Z reaches exactly this edit.
        openWithEvents();
        const std::vector<std::string> before = entries();
        c.edit();
        const std::vector<std::string> after = entries();
        // Guards the checks that follow: an edit that changed nothing would make the comparisons
        // after undo and redo pass without proving anything.
        ASSERT_NE(after, before);
        keys("<C-z>");
        EXPECT_EQ(output(), std::string("Undo #1: ") + c.step);
        EXPECT_EQ(entries(), before);
        keys("<C-y>");
        EXPECT_EQ(output(), std::string("Redo #1: ") + c.step);
        EXPECT_EQ(entries(), after);
    }
}

// ---------------------------------------------------------------- Song page

TEST_F(ChartingStateMenusTest, SongPageWritesTheChart) {
    ChartingState& state = openEditor();
    openPage("Song");
    EXPECT_EQ(state.songNameInputText->text, "Nocturnal Protocol");
    retype(*state.songNameInputText, "new song");
    EXPECT_EQ(song("song"), rt::Value("new song"));

    retype(*state.scrollSpeedStepper, "2.5");
    EXPECT_EQ(song("speed").toFloat(), 2.5);
    // The typed 50 is beyond the stepper's range, and what reaches the chart is the limit of 10,
    // not the typed number.
    retype(*state.scrollSpeedStepper, "50");
    EXPECT_EQ(song("speed").toFloat(), 10);

    // The offset goes to two places: into the chart, to be saved, and into Conductor::offset,
    // which the running editor uses.
    retype(*state.audioOffsetStepper, "-40");
    EXPECT_EQ(song("offset").toFloat(), -40);
    EXPECT_EQ(Conductor::offset, -40);

    tick(*state.allowVocalsCheckBox);
    EXPECT_EQ(song("needsVoices"), rt::Value(false));

    pick(*state.girlfriendDropDown, "gf-pixel");
    EXPECT_EQ(song("gfVersion"), rt::Value("gf-pixel"));
    EXPECT_TRUE(traced("selected gf-pixel"));
    // Choosing the opponent also refreshes characterData, which the editor keeps beside the chart;
    // its iconP2 has to follow the new character.
    pick(*state.opponentDropDown, "spooky");
    EXPECT_EQ(song("player2"), rt::Value("spooky"));
    EXPECT_EQ(rt::getField(rt::Value(state.characterData), "iconP2"), rt::Value("spooky"));
    pick(*state.playerDropDown, "bf-pixel");
    EXPECT_EQ(song("player1"), rt::Value("bf-pixel"));
    pick(*state.stageDropDown, "school");
    EXPECT_EQ(song("stage"), rt::Value("school"));
}

TEST_F(ChartingStateMenusTest, SongTempoMovesTheLaterNotes) {
    ChartingState& state = openEditor();
    openPage("Song");
    // The note's chart entry: its sprite is made again as the edit is asked about.
    const rt::Ref<rt::Array> note = state.notes->get(6).as<MetaNote>()->songData;
    // The distance into the section is measured before the edit, while section 2 still has its old
    // start. The new tempo changes both the start and the distance, so it could not be worked out
    // afterwards.
    const double start = state.cachedSectionTimes->get(2).toFloat();
    const double into = note->get(0).toFloat() - start;
    // Half of 128 BPM doubles the length of a beat: a section of four beats grows from 1875 to
    // 3750 ms. A note that lay 100 ms into section 2 has to end up 200 ms after the section's new
    // start.
    retype(*state.bpmStepper, "64");
    // The chart, now longer than the song, loses its last sections once the user agrees.
    frames(10);
    click(540, 400);
    EXPECT_EQ(song("bpm").toFloat(), 64);
    // The note keeps its place in its section: twice as far from the section's new start.
    EXPECT_NEAR(note->get(0).toFloat(), state.cachedSectionTimes->get(2).toFloat() + into * 2, 1e-6);
}

// ---------------------------------------------------------------- Data page

TEST_F(ChartingStateMenusTest, DataPageGameOverFieldsLeaveTheChartWhenBlank) {
    ChartingState& state = openEditor();
    openPage("Data");
    struct Field {
        VorpaUIInputText* field;
        const char* key;
    };
    for (const Field& f : {Field{state.gameOverSndInputText.get(), "gameOverSound"},
                           Field{state.gameOverLoopInputText.get(), "gameOverLoop"},
                           Field{state.gameOverRetryInputText.get(), "gameOverEnd"}}) {
        // The trailing space is kept in what is stored, yet a text of nothing but spaces counts as
        // blank and takes the key out of the chart. So blankness is judged on the trimmed text
        // while the untrimmed text is saved.
        retype(*f.field, "a ");
        EXPECT_EQ(song(f.key), rt::Value("a ")) << f.key;
        retype(*f.field, " ");
        EXPECT_FALSE(songHas(f.key)) << f.key;
    }
    pick(*state.gameOverCharDropDown, "bf-dead");
    EXPECT_EQ(song("gameOverChar"), rt::Value("bf-dead"));
    pick(*state.gameOverCharDropDown, "");
    EXPECT_FALSE(songHas("gameOverChar"));

    retype(*state.noteSplashesInputText, " splash ");
    EXPECT_EQ(song("splashSkin"), rt::Value(" splash "));
    // The splash skin differs from the game over fields: a blank text sets the key to null and
    // leaves it in the chart.
    retype(*state.noteSplashesInputText, " ");
    EXPECT_TRUE(songHas("splashSkin"));
    EXPECT_TRUE(song("splashSkin").isNull());

    tick(*state.noRGBCheckBox);
    EXPECT_EQ(song("disableNoteRGB"), rt::Value(true));
}

TEST_F(ChartingStateMenusTest, NoteTextureAppliesWhenTheFieldIsLeft) {
    ChartingState& state = openEditor();
    openPage("Data");
    // A texture that does not exist brings an error line, but the name is still written to the
    // chart. The field and the chart therefore agree even though the notes could not take the
    // skin.
    retype(*state.noteTextureInputText, "nothere");
    EXPECT_EQ(output(), "ERROR: \"images/nothere.png\" not found.");
    EXPECT_TRUE(outputIsError());
    EXPECT_EQ(song("arrowSkin"), rt::Value("nothere"));

    retype(*state.noteTextureInputText, "");
    EXPECT_EQ(output(), "Reloaded notes to default texture");
    EXPECT_TRUE(song("arrowSkin").isNull());
    MetaNote* note = state.notes->get(0).as<MetaNote>();
    // The longer side of the note has to match a grid cell once the default texture is back, which
    // shows that the reload also fitted the sprite to the grid.
    EXPECT_NEAR(std::max(note->get_width(), note->get_height()), ChartingState::GRID_SIZE, 1e-6);

    // Leaving the field while the chart holds its text does nothing.
    state.outputTxt->set_text("");
    // The chart is changed behind the field's back so that both hold "same" when the field is
    // left. There is no need for a reload then, and the line blanked above has to stay blank
    // instead of reporting a texture.
    rt::setField(PlayState::SONG, "arrowSkin", rt::Value("same"));
    retype(*state.noteTextureInputText, "same");
    EXPECT_EQ(output(), "");
}

// ---------------------------------------------------------------- Events page

TEST_F(ChartingStateMenusTest, EventsPageEditsTheSelectedMarker) {
    ChartingState& state = openWithEvents();
    openPage("Events");
    const std::vector<MetaNote*> markers = shown(true);
    ASSERT_EQ(markers.size(), 3u);
    // The cast rests on shown(true) returning event sprites alone. The marker at 1875 comes first
    // and holds three events, which the length check confirms before the test steps through them.
    auto* triple = static_cast<EventMetaNote*>(markers[0]);
    ASSERT_EQ(triple->events->length(), 3);

    select({triple});
    // The caption counts from one while curEventSelected counts from zero: index 0 reads "1 / 3",
    // and further down index 1 reads "2 / 2".
    EXPECT_EQ(state.selectedEventText->text, "Selected Event: 1 / 3");
    EXPECT_TRUE(state.selectedEventText->visible);
    EXPECT_EQ(state.value1InputText->text, "BF");

    const auto nameOf = [](EventMetaNote* marker, int32_t i) { return marker->events->get(i).asArray()->get(0).toString(); };
    clickOn(*button(*state.mainBox, "Events", ">"));
    EXPECT_EQ(state.curEventSelected, 1);
    EXPECT_EQ(state.value1InputText->text, "2");
    // The number before the name is the row in eventsList, so item 14 must show the help text of
    // row 14. The choice replaces the name of the event at index 1, the one stepped to just
    // before.
    pick(*state.eventDropDown, "14. Change Scroll Speed");
    EXPECT_EQ(nameOf(triple, 1), "Change Scroll Speed");
    EXPECT_EQ(state.eventDescriptionText->text, state.eventsList->get(14).asArray()->get(1).toString());
    retype(*state.value2InputText, "0.5");
    EXPECT_EQ(triple->events->get(1).asArray()->get(2), rt::Value("0.5"));

    // Two presses go from index 1 to 2 and then around to 0. The "<" after them wraps the other
    // way, from 0 back to 2.
    clickOn(*button(*state.mainBox, "Events", ">"));
    clickOn(*button(*state.mainBox, "Events", ">"));
    EXPECT_EQ(state.curEventSelected, 0) << "from the last event > goes to the first";
    clickOn(*button(*state.mainBox, "Events", "<"));
    EXPECT_EQ(state.curEventSelected, 2);

    // Removing index 2 of three leaves two events, so the index has to drop to 1 or it would point
    // past the end. The "+" that follows appends an event and selects it, which makes the index 2
    // again.
    clickOn(*button(*state.mainBox, "Events", "-"));
    EXPECT_EQ(triple->events->length(), 2);
    EXPECT_EQ(state.curEventSelected, 1);
    EXPECT_EQ(state.selectedEventText->text, "Selected Event: 2 / 2");

    clickOn(*button(*state.mainBox, "Events", "+"));
    EXPECT_EQ(triple->events->length(), 3);
    EXPECT_EQ(state.curEventSelected, 2);
}

TEST_F(ChartingStateMenusTest, EventsPageWithSeveralOrNoMarkers) {
    ChartingState& state = openWithEvents();
    openPage("Events");
    const std::vector<MetaNote*> markers = shown(true);
    // Two markers and a note are selected together, so the page has to pick out the markers and
    // leave the note alone.
    select({markers[1], markers[2], shown(false)[0]});
    pick(*state.eventDropDown, "2. Hey!");
    const auto last = [](MetaNote* m) {
        rt::Array& events = *static_cast<EventMetaNote*>(m)->events;
        return events.get(events.length() - 1).asArray();
    };
    // With several markers the edit goes to the last event of each. The marker at 2500 holds "Kill
    // Henchmen" and then "Hey!", so its first event has to keep its name; this is what shows the
    // choice did not go to index 0.
    EXPECT_EQ(last(markers[1])->get(0), rt::Value("Hey!"));
    EXPECT_EQ(last(markers[2])->get(0), rt::Value("Hey!"));
    EXPECT_EQ(static_cast<EventMetaNote*>(markers[2])->events->get(0).asArray()->get(0), rt::Value("Kill Henchmen"));
    retype(*state.value1InputText, "BF");
    EXPECT_EQ(last(markers[2])->get(1), rt::Value("BF"));

    for (const char* label : {"-", "+", "<", ">"}) {
        // The line is blanked before each press, so a message left by the previous button cannot
        // stand in for the one expected now.
        state.outputTxt->set_text("");
        clickOn(*button(*state.mainBox, "Events", label));
        EXPECT_EQ(output(), "You must select a single event to press this button.") << label;
        EXPECT_TRUE(outputIsError());
    }
    // A single selected note passes the check on the number of sprites and meets the next one, on
    // their kind, which has a message of its own.
    select({shown(false)[0]});
    clickOn(*button(*state.mainBox, "Events", "+"));
    EXPECT_EQ(output(), "Note selected must be an Event!");

    // With nothing selected a choice only shows the help text.
    select({});
    pick(*state.eventDropDown, "5. Kill Henchmen");
    EXPECT_EQ(state.eventDescriptionText->text, "For Mom's songs, don't use this please, i love them :(");
}

TEST_F(ChartingStateMenusTest, RemovingTheOnlyEventDeletesTheMarkerUndoably) {
    ChartingState& state = openWithEvents();
    openPage("Events");
    // Index 1 is the marker at 2000, which holds a single event. Taking that event away would
    // leave an empty marker, so the button deletes the marker itself and drops it from the
    // selection.
    MetaNote* single = shown(true)[1];
    select({single});
    const int32_t before = state.events->length();
    clickOn(*button(*state.mainBox, "Events", "-"));
    EXPECT_EQ(state.events->length(), before - 1);
    EXPECT_EQ(state.selectedNotes->length(), 0);
    EXPECT_EQ(shown(true).size(), 2u);
    EXPECT_FALSE(state.selectedEventText->visible);
    pressMenuItem("Edit", "  Undo");
    EXPECT_EQ(state.events->length(), before);
}

// ---------------------------------------------------------------- Note page

TEST_F(ChartingStateMenusTest, NotePageSustainTimeAndType) {
    ChartingState& state = openEditor();
    showSection(1);
    openPage("Note");
    const std::vector<MetaNote*> notes = shown(false);
    // At 128 BPM a step is 117.1875 ms: sustains snap to halves of it.
    select({notes[0]});
    // 200 ms is 3.41 half steps of 58.59375 ms and goes to the nearest, 3, which makes 175.78125.
    // The stepper shows that to one decimal, 175.8, while the note keeps the exact length.
    retype(*state.susLengthStepper, "200");
    EXPECT_NEAR(notes[0]->sustainLength, 175.78125, 1e-6);
    EXPECT_NEAR(state.susLengthStepper->value, 175.8, 1e-6);

    select({notes[0], notes[1], notes[2]});
    const double s0 = notes[0]->sustainLength, s1 = notes[1]->sustainLength, s2 = notes[2]->sustainLength;
    // With several notes selected, a press adds half a step to each note's own length instead of
    // giving them a common one, so the differences between them survive. The minus press takes the
    // same amount off again.
    pressPlus(*state.susLengthStepper);
    EXPECT_NEAR(notes[0]->sustainLength, s0 + 58.59375, 1e-6);
    EXPECT_NEAR(notes[2]->sustainLength, s2 + 58.59375, 1e-6);
    pressMinus(*state.susLengthStepper);
    EXPECT_NEAR(notes[1]->sustainLength, s1, 1e-6);

    const double t0 = notes[0]->strumTime, t1 = notes[1]->strumTime;
    // The typed time goes to the first selected note and the others move by the same distance, so
    // the gap between the first two stays t1 - t0. The chart entry at index 0 has to move together
    // with the sprite.
    retype(*state.strumTimeStepper, "2000");
    EXPECT_NEAR(notes[0]->strumTime, 2000, 1e-9);
    EXPECT_NEAR(notes[1]->strumTime, 2000 + t1 - t0, 1e-9);
    EXPECT_NEAR(notes[0]->songData->get(0).toFloat(), 2000, 1e-9);

    pick(*state.noteTypeDropDown, "4. GF Sing");
    ASSERT_EQ(state.selectedNotes->length(), 3);
    // Choosing a type makes new sprites and puts them in the selection, so the notes are read from
    // selectedNotes here and no longer through the pointers gathered above.
    for (const rt::Value& v : state.selectedNotes->items) {
        MetaNote* remade = v.as<MetaNote>();
        EXPECT_EQ(remade->songData->get(3), rt::Value("GF Sing"));
        EXPECT_EQ(remade->noteType, "GF Sing");
    }
    // The empty choice is the plain note. Its entry loses the fourth element entirely and goes
    // back to time, lane and length, rather than holding an empty type.
    pick(*state.noteTypeDropDown, "");
    for (const rt::Value& v : state.selectedNotes->items) EXPECT_EQ(v.as<MetaNote>()->songData->length(), 3);
}

// ---------------------------------------------------------------- Edit menu

TEST_F(ChartingStateMenusTest, EditMenuItemsLineUpUnderTheirTab) {
    ChartingState& state = openEditor();
    openMenu("Edit");
    VorpaUITab& tab = *state.upperBox->getTab("Edit");
    // Offsets are taken from the top of the menu, so the check does not depend on where the box
    // stands on the screen. The rows are 20 or 21 pixels apart, which is why they are listed and
    // not computed.
    const double ys[] = {1, 21, 42, 63, 84, 105, 125};
    const char* labels[] = {"  Undo", "  Redo", "  Select All", "  Lock Events", "  Autosave Settings...",
                            "  Clear All Notes", "  Clear All Events"};
    for (size_t i = 0; i < 7; ++i) {
        VorpaUIButton* item = button(*state.upperBox, "Edit", labels[i]);
        ASSERT_NE(item, nullptr) << labels[i];
        EXPECT_EQ(item->bg->get_width(), int32_t(tab.get_width())) << labels[i];
        EXPECT_EQ(item->text->get_alignment(), "left") << labels[i];
        EXPECT_EQ(item->x, tab.x) << labels[i];
        EXPECT_NEAR(item->y - tab.menu->y, ys[i], 1e-9) << labels[i];
    }
}

TEST_F(ChartingStateMenusTest, SelectAllAndLockEvents) {
    ChartingState& state = openWithEvents();
    pressMenuItem("Edit", "  Select All");
    // Six notes and three event markers are shown in section 1, and all nine are taken. Locking
    // the events then drops the three markers, which leaves six.
    EXPECT_EQ(state.selectedNotes->length(), 9);
    ASSERT_GT(state.undoActions->length(), 0);
    EXPECT_EQ(rt::getField(state.undoActions->get(0), "action"), rt::Value("Select Note"));
    EXPECT_TRUE(traced("Notes selected: 9"));

    pressMenuItem("Edit", "  Lock Events");
    EXPECT_TRUE(state.lockedEvents);
    EXPECT_TRUE(state.eventLockOverlay->visible);
    EXPECT_EQ(state.selectedNotes->length(), 6);
    // The item changes its caption when pressed, so it has to be looked up under the new one,
    // leading spaces included.
    EXPECT_NE(button(*state.upperBox, "Edit", "  Unlock Events"), nullptr);

    pressMenuItem("Edit", "  Select All");
    EXPECT_EQ(state.selectedNotes->length(), 6);
    pressMenuItem("Edit", "  Unlock Events");
    EXPECT_FALSE(state.lockedEvents);
    EXPECT_FALSE(state.eventLockOverlay->visible);
}

TEST_F(ChartingStateMenusTest, ClearAllAsksThenUndoRestores) {
    ChartingState& state = openWithEvents();
    const int32_t notes = state.notes->length(), events = state.events->length();
    pressMenuItem("Edit", "  Clear All Notes");
    Prompt* prompt = dynamic_cast<Prompt*>(state.subState.get());
    ASSERT_NE(prompt, nullptr);
    // The title is checked before anything is clicked, since OK and Cancel are then pressed by
    // screen position and would land wherever a different prompt had put its buttons.
    EXPECT_EQ(prompt->_title, "Delete all Notes in the song?");
    click(740, 400);  // Cancel
    EXPECT_EQ(state.notes->length(), notes);

    pressMenuItem("Edit", "  Clear All Notes");
    click(540, 400);  // OK
    EXPECT_EQ(state.notes->length(), 0);
    EXPECT_EQ(state.events->length(), events);
    pressMenuItem("Edit", "  Undo");
    EXPECT_EQ(state.notes->length(), notes);
    pressMenuItem("Edit", "  Redo");
    EXPECT_EQ(state.notes->length(), 0);

    // With progress warnings ignored the clearing runs at once.
    openPage("Charting");
    tick(*state.ignoreProgressCheckBox);
    pressMenuItem("Edit", "  Clear All Events");
    // No prompt may be open here: the press has already cleared the events by the time the menu
    // helper returns, with no click on OK.
    EXPECT_EQ(state.subState, nullptr);
    EXPECT_EQ(state.events->length(), 0);
}

TEST_F(ChartingStateMenusTest, AutosaveSettingsPopUp) {
    ChartingState& state = openEditor();
    pressMenuItem("Edit", "  Autosave Settings...");
    ASSERT_NE(popup(), nullptr);
    EXPECT_TRUE(state.upperBox->isMinimized);
    const std::vector<VorpaUINumericStepper*> steppers = popupWidgets<VorpaUINumericStepper>();
    const std::vector<VorpaUICheckBox*> boxes = popupWidgets<VorpaUICheckBox>();
    ASSERT_EQ(steppers.size(), 2u);
    ASSERT_EQ(boxes.size(), 1u);
    VorpaUINumericStepper& interval = *steppers[0];
    VorpaUINumericStepper& limit = *steppers[1];
    VorpaUICheckBox& enabled = *boxes[0];
    EXPECT_EQ(interval.value, 2);
    EXPECT_TRUE(enabled.checked);

    // The timer is given a value other than zero so that its reset can be seen when autosaving is
    // switched off.
    state.autoSaveTime = 1;
    tick(enabled);
    EXPECT_EQ(state.autoSaveCap, 0);
    EXPECT_EQ(saved("autoSave"), rt::Value(0));
    EXPECT_EQ(state.autoSaveTime, 0);
    // The interval stepper kept its 2 while autosaving was off with a cap of 0. One press makes it
    // 3, and changing the interval is enough to tick the box and switch autosaving on again.
    pressPlus(interval);
    EXPECT_TRUE(enabled.checked);
    EXPECT_EQ(state.autoSaveCap, 3);
    EXPECT_EQ(saved("autoSave"), rt::Value(3));
    pressMinus(limit);
    EXPECT_EQ(state.backupLimit, 9);
    EXPECT_EQ(saved("backupLimit"), rt::Value(9));

    pressPopupButton("X");
    EXPECT_EQ(state.subState, nullptr);
}

// ---------------------------------------------------------------- View menu

TEST_F(ChartingStateMenusTest, ViewMenuTogglesTheNeighbourGridsAndLabels) {
    ChartingState& state = openEditor();
    // Section 1 has a neighbour on both sides, so the previous and the next grid both have
    // something to show before they are hidden.
    showSection(1);
    struct Toggle {
        const char* shownLabel;
        const char* hiddenLabel;
        bool ChartingState::*flag;
    };
    // Each row pairs the two captions of one item with the flag it flips, through a pointer to
    // member. Pressing both captions leaves the flag on again, so the grid checks after the loop
    // start from a known state.
    for (const Toggle& t : {Toggle{"  Hide Last Section", "  Show Last Section", &ChartingState::showPreviousSection},
                            Toggle{"  Hide Next Section", "  Show Next Section", &ChartingState::showNextSection},
                            Toggle{"  Hide Note Labels", "  Show Note Labels", &ChartingState::showNoteTypeLabels}}) {
        pressMenuItem("View", t.shownLabel);
        EXPECT_FALSE(state.*t.flag) << t.shownLabel;
        VorpaUIButton* shown = button(*state.upperBox, "View", t.hiddenLabel);
        ASSERT_NE(shown, nullptr) << t.hiddenLabel;
        // Scripts read the caption through the button's label.
        EXPECT_EQ(rt::getField(rt::Value(shown), "label").toString(), t.hiddenLabel);
        pressMenuItem("View", t.hiddenLabel);
        EXPECT_TRUE(state.*t.flag) << t.hiddenLabel;
    }
    pressMenuItem("View", "  Hide Last Section");
    EXPECT_FALSE(state.prevGridBg->visible);
    pressMenuItem("View", "  Hide Next Section");
    EXPECT_FALSE(state.nextGridBg->visible);
}

TEST_F(ChartingStateMenusTest, VortexEditorSwitch) {
    ChartingState& state = openEditor();
    // The caption names the present state and not what a press will do: "OFF" is pressed to turn
    // the vortex on, and the item then reads "ON".
    pressMenuItem("View", "  Vortex Editor OFF");
    EXPECT_TRUE(state.vortexEnabled);
    EXPECT_EQ(saved("vortex"), rt::Value(true));
    EXPECT_TRUE(state.strumLineNotes->visible);
    EXPECT_TRUE(state.strumLineNotes->active);
    EXPECT_TRUE(state.vortexIndicator->visible);
    EXPECT_TRUE(state.gridBg->vortexLineEnabled);
    EXPECT_EQ(state.vortexEditorButton->label, "  Vortex Editor ON");
    pressMenuItem("View", "  Vortex Editor ON");
    EXPECT_FALSE(state.vortexEnabled);
    EXPECT_FALSE(state.strumLineNotes->visible);
    EXPECT_FALSE(state.prevGridBg->vortexLineEnabled);
    // Switching off also puts the strums back to their resting animation, so that none is left lit
    // for the next time they are shown.
    state.strumLineNotes->forEachMember([](StrumNote* strum) { EXPECT_EQ(strum->animation->get_name(), "static"); });
}

TEST_F(ChartingStateMenusTest, WaveformPopUp) {
    ChartingState& state = openEditor();
    pressMenuItem("View", "  Waveform...");
    ASSERT_NE(popup(), nullptr);
    // Building the pop-up stores the field's text and tints the waveform with it.
    EXPECT_EQ(saved("waveformColor"), rt::Value("0000FF"));
    EXPECT_EQ(state.waveformSprite->color & 0xFFFFFF, 0x0000FFu);

    VorpaUICheckBox& enabled = *popupWidgets<VorpaUICheckBox>()[0];
    tick(enabled);
    EXPECT_TRUE(state.waveformEnabled);
    EXPECT_EQ(saved("waveformEnabled"), rt::Value(true));

    VorpaUIRadioGroup& targets = *popupWidgets<VorpaUIRadioGroup>()[0];
    EXPECT_EQ(targets.checked, 0);
    // Clicking the third radio has to change both the running target and the saved one. The save
    // holds the short name "opp" and not the index 2.
    clickOn(*targets.radios->get(2).as<VorpaUIRadioItem>()->box);
    EXPECT_EQ(state.waveformTarget, "opp");
    EXPECT_EQ(saved("waveformTarget"), rt::Value("opp"));

    VorpaUIInputText& colour = *popupWidgets<VorpaUIInputText>()[0];
    // The text typed is lower case and two characters too long. What is stored and used as the
    // tint is FF8000, in capitals and without the extra letters.
    retype(colour, "ff8000zz");
    EXPECT_EQ(saved("waveformColor"), rt::Value("FF8000"));
    EXPECT_EQ(state.waveformSprite->color & 0xFFFFFF, 0xFF8000u);
    pressPopupButton("X");
    EXPECT_EQ(state.subState, nullptr);
}

// After the list of backups scrolls, "Load" opens the backup shown picked.
TEST_F(ChartingStateMenusTest, OpenAutosaveLoadsTheBackupShownPickedAfterAScroll) {
    ChartingState& state = openEditor();
    std::filesystem::create_directory("backups");
    // Nine backups, listed newest first: b9 at the top, b1 at the bottom.
    for (int32_t i = 1; i <= 9; ++i) {
        // Going through text and back gives a separate copy of the chart, so writing a new song
        // name into it leaves PlayState::SONG as it was. The differing names B1 to B9 later tell
        // which backup was loaded.
        const rt::Value chart = rt::Json::parse(rt::Json::stringify(PlayState::SONG));
        rt::setField(chart, "song", rt::Value("B" + std::to_string(i)));
        rt::setField(chart, "__original_path", rt::Value(""));
        dialogtest::writeFile("backups/b" + std::to_string(i) + "." + state.BACKUP_EXT, rt::Json::stringify(chart));
    }
    openPage("Charting");
    tick(*state.ignoreProgressCheckBox);
    pressMenuItem("File", "  Open Autosave...");
    ASSERT_EQ(popupWidgets<VorpaUIRadioGroup>().size(), 1u);
    VorpaUIRadioGroup& list = *popupWidgets<VorpaUIRadioGroup>()[0];
    // Looks the row's box up at each call by its place among the radios, not by the backup it
    // shows: after a scroll the same row stands for another file.
    const auto row = [&](int32_t i) -> OrbObject& { return *list.radios->get(i).as<VorpaUIRadioItem>()->box; };
    frames(10);
    // The pointer has to be over the list, with a frame for the list to notice it, before the
    // wheel is turned.
    mouseTo(static_cast<int32_t>(row(0).x + 4), static_cast<int32_t>(row(0).y + 4));
    frame();
    wheel(-3);
    frame();
    ASSERT_EQ(list.curScroll, 3);
    // After a scroll of 3, row 4 shows entry 3 + 4 = 7. Counting from b9 at entry 0, that is b2;
    // without the scroll the same row would be b5, so loading the wrong one would be noticed.
    clickOn(row(4));
    const std::string picked = "b2." + state.BACKUP_EXT;
    ASSERT_EQ(list.radios->get(4).as<VorpaUIRadioItem>()->get_label(), picked);
    pressPopupButton("Load");
    // The chart "B2" has no audio, which the line says after the opening.
    EXPECT_EQ(output().rfind("Opened autosave \"" + picked + "\" successfully!\nThe song's audio was not found", 0), 0u)
        << output();
    EXPECT_EQ(song("song"), rt::Value("B2"));
}

TEST_F(ChartingStateMenusTest, GoToPopUpMovesThePlayheadOnlyOnGoTo) {
    ChartingState& state = openEditor();
    pressMenuItem("View", "  Go to...");
    ASSERT_NE(popup(), nullptr);
    const std::vector<VorpaUINumericStepper*> steppers = popupWidgets<VorpaUINumericStepper>();
    ASSERT_EQ(steppers.size(), 2u);
    std::vector<OrbText*> texts;
    // The pop-up has several texts and no name for them, so the status line is found by its field
    // width of 230. The size check below fails if another text ever gets the same width.
    for (OrbText* t : popupWidgets<OrbText>())
        if (t->get_fieldWidth() == 230) texts.push_back(t);
    ASSERT_EQ(texts.size(), 1u);
    OrbText& status = *texts[0];
    EXPECT_EQ(status.text.substr(0, 10), "0:00.00 / ");

    // Section 3 starts at 3 times 1875, which is 5625 ms, shown as 0:05.62 with the last digit cut
    // off. The editor itself stays in section 0, since typing is just a preview.
    retype(*steppers[1], "3");
    EXPECT_EQ(status.text.substr(0, 7), "0:05.62");
    EXPECT_EQ(state.curSec, 0);
    retype(*steppers[0], "10");
    EXPECT_EQ(status.text.substr(0, 7), "0:10.00");
    EXPECT_EQ(steppers[1]->value, 3) << "the section stepper keeps its number";
    // The two steppers disagree now, with time 10 and section 3. The time was typed last and is
    // what the jump follows.
    pressPopupButton("Go To");
    EXPECT_EQ(state.subState, nullptr);
    // 10 s at 1875 ms a section lies in section 5.
    EXPECT_EQ(state.curSec, 5);
    EXPECT_NEAR(OrbG::sound->music->get_time(), 10000, 20);
}

// While a field of the editor or of one of its pop-ups has the keyboard, the volume keys (0, -,
// =) change neither the mute nor the volume.
TEST_F(ChartingStateMenusTest, TypingIntoAFieldLeavesTheVolumeAlone) {
    // Returns the stepper as the text field it derives from, so that the cases below can all hand
    // back the same type.
    const auto firstStepper = [&] { return static_cast<VorpaUIInputText*>(popupWidgets<VorpaUINumericStepper>().at(0)); };
    struct Case {
        const char* name;
        std::function<VorpaUIInputText*()> open;
    };
    const Case cases[] = {
        {"View > Go to...", [&] { pressMenuItem("View", "  Go to..."); return firstStepper(); }},
        {"Edit > Autosave Settings...", [&] { pressMenuItem("Edit", "  Autosave Settings..."); return firstStepper(); }},
        {"View > Waveform...", [&] {
             pressMenuItem("View", "  Waveform...");
             return popupWidgets<VorpaUIInputText>().at(0);
         }},
        {"the Song page", [&] {
             openPage("Song");
             return editor->songNameInputText.get();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openEditor();
        SoundFrontEnd& sound = *OrbG::sound;
        // A volume in the middle leaves room both ways, so a step up as well as a step down would
        // be visible.
        sound.set_volume(0.5);
        VorpaUIInputText* field = c.open();
        // Clicks just inside the right edge of the field's own background to give it the keyboard.
        // The assertion after it matters: without focus the keys would not be typed into the field
        // and the checks would say nothing about typing.
        click(static_cast<int32_t>(field->behindText->x + field->behindText->get_width() - 3),
              static_cast<int32_t>(field->behindText->y + 3));
        ASSERT_EQ(VorpaUIInputText::focusOn.get(), field);
        for (const SDL_Keycode key : {SDLK_0, SDLK_MINUS, SDLK_EQUALS}) {
            tap(key);
            EXPECT_FALSE(sound.muted) << char(key);
            EXPECT_DOUBLE_EQ(sound.volume, 0.5) << char(key);
        }
    }
}

TEST_F(ChartingStateMenusTest, ThemePopUpAppliesAndStoresThemes) {
    ChartingState& state = openEditor();
    pressMenuItem("View", "  Theme...");
    ASSERT_NE(popup(), nullptr);
    for (const char* label : {"Light", "Dark", "Q-Weave", "Default"}) {
        pressPopupButton(label);
        // Turns the caption into the theme's stored name: lower case, and for "Q-Weave" also
        // without the hyphen. "Default" comes last, so the custom colours below start from that
        // theme.
        std::string id = label;
        for (char& c : id) c = static_cast<char>(std::tolower(c));
        if (id == "q-weave") id = "qweave";
        EXPECT_EQ(state.theme, id);
        EXPECT_EQ(saved("theme"), rt::Value(id));
    }
    const std::vector<VorpaUIInputText*> fields = popupWidgets<VorpaUIInputText>();
    ASSERT_EQ(fields.size(), 5u);
    EXPECT_EQ(fields[0]->text, "303030");
    retype(*fields[0], "123456");
    EXPECT_EQ(saved("customBgColor"), rt::Value("123456"));
    EXPECT_EQ(state.theme, "custom");
    // The fields after the background come in pairs: fields[2] is the second colour of the shown
    // grid and fields[3] the first colour of the next one. Changing one still stores both colours
    // as an array of two, in capitals.
    retype(*fields[2], "abcdef");
    EXPECT_EQ(rt::getField(saved("customGridColors"), "length"), rt::Value(2));
    EXPECT_EQ(saved("customGridColors").asArray()->get(1), rt::Value("ABCDEF"));
    retype(*fields[3], "111111");
    EXPECT_EQ(saved("customNextGridColors").asArray()->get(0), rt::Value("111111"));
}

TEST_F(ChartingStateMenusTest, ResetUiBoxesStoresTheHomePositions) {
    ChartingState& state = openEditor();
    // The boxes are moved away first; left at home they would pass the position checks even if the
    // menu item did nothing.
    state.mainBox->setPosition(100, 100);
    state.infoBox->setPosition(200, 300);
    pressMenuItem("View", "  Reset UI Boxes");
    EXPECT_EQ(state.mainBox->x, 920);
    EXPECT_EQ(state.infoBox->y, 360);
    EXPECT_EQ(saved("mainBoxPosition").asArray()->get(0).toFloat(), 920);
    EXPECT_EQ(saved("infoBoxPosition").asArray()->get(1).toFloat(), 360);
}

TEST_F(ChartingStateMenusTest, SectionBlockActionsFollowTheKindSwitches) {
    ChartingState& state = openWithEvents();
    openPage("Section");
    std::vector<VorpaUICheckBox*> kinds;
    // Finds the two kind switches by caption among the page's members. The test relies on "Notes"
    // being added before "Events", and the checks on their starting states would catch a change of
    // that order.
    for (const rt::Value& v : state.mainBox->getTab("Section")->menu->get_members()->items)
        if (auto* box = v.as<VorpaUICheckBox>(); box && (box->text->text == "Notes" || box->text->text == "Events"))
            kinds.push_back(box);
    ASSERT_EQ(kinds.size(), 2u);
    VorpaUICheckBox& notesBox = *kinds[0];
    VorpaUICheckBox& eventsBox = *kinds[1];
    EXPECT_TRUE(notesBox.checked);
    EXPECT_FALSE(eventsBox.checked);

    pressPageButton("Section", "Copy Section");
    ASSERT_EQ(state.copiedNotes->length(), 6);
    // With only "Events" ticked a copy leaves the copied notes in the clipboard.
    tick(notesBox);
    tick(eventsBox);
    pressPageButton("Section", "Copy Section");
    EXPECT_EQ(output(), "Events Copied: 3");
    EXPECT_EQ(state.copiedEvents->length(), 3);
    EXPECT_EQ(state.copiedNotes->length(), 6);
    // Events are stored relative to the section just as notes are: the marker at 2000 in the
    // section that starts at 1875 is kept as 125.
    EXPECT_EQ(state.copiedEvents->get(1).asArray()->get(0).toFloat(), 2000 - 1875);

    const int32_t notes = state.notes->length();
    pressPageButton("Section", "Clear");
    EXPECT_TRUE(shown(true).empty());
    EXPECT_EQ(state.notes->length(), notes);
    // With "Notes" ticked again both kinds are on, so one paste brings in the six notes copied
    // first and the three events copied later, and the message has a line for each.
    tick(notesBox);
    showSection(2);
    pressPageButton("Section", "Paste Section");
    EXPECT_EQ(output(), "Notes Added: 6\nEvents Added: 3");
    EXPECT_EQ(shown(true).size(), 3u);
}

TEST_F(ChartingStateMenusTest, SongPageReloadsTheTracks) {
    ChartingState& state = openEditor();
    openPage("Song");
    // Looks the track up by part of its key, so whatever precedes the song folder does not matter.
    // It gives null when no such track is held, which the assertion on the first result rules out.
    const auto inst = [] {
        for (const auto& [key, value] : Paths::currentTrackedSounds->entries())
            if (key.find("/songs/nocturnal-protocol/Inst") != std::string::npos) return value;
        return rt::Value();
    };
    const rt::Value before = inst();
    ASSERT_FALSE(before.isNull());
    pressPageButton("Song", "Reload Audio");
    EXPECT_FALSE(inst().isNull());
    // Compares the identity of the two objects and not their content, as the same file read twice
    // gives equal sound data.
    EXPECT_NE(inst().rawObject(), before.rawObject()) << "the track was read again";

    EXPECT_TRUE(state.vocals->_sound);
    // Unticking vocals takes the sound off the track at once, and ticking the box again loads it
    // back without a press on "Reload Audio".
    tick(*state.allowVocalsCheckBox);
    EXPECT_FALSE(state.vocals->_sound);
    tick(*state.allowVocalsCheckBox);
    EXPECT_TRUE(state.vocals->_sound);
}

TEST_F(ChartingStateMenusTest, ACallbackKeptPastTheEditorDoesNothing) {
    openEditor();
    // The callbacks are taken out as plain values, as a script might keep them, and called after
    // another state has replaced the editor. They have to return quietly, although the widgets and
    // the chart page they worked on are no longer in use.
    const rt::Value clear = button(*editor->mainBox, "Section", "Clear")->onClick;
    const rt::Value sustain = editor->susLengthStepper->onValueChange;
    editor = nullptr;
    enterState(rt::make<OrbState>());
    frames(2);
    EXPECT_NO_THROW(rt::callValue(clear));
    EXPECT_NO_THROW(rt::callValue(sustain));
}

TEST_F(ChartingStateMenusTest, SavedWaveformSettingsApplyAtTheNextOpening) {
    struct Saved {
        const char* colour;
        uint32_t tint;
    };
    // The saved colour may have the prefix 0x or # or none, and may carry an alpha byte. Text that
    // is no colour gives white and does not stop the editor from opening.
    for (const Saved& row : {Saved{"0x0000FF", 0xFF0000FF}, Saved{"#0000FF", 0xFF0000FF}, Saved{"0000FF", 0xFF0000FF},
                             Saved{"0xFF00FF00", 0xFF00FF00}, Saved{"no colour", 0xFFFFFFFF}}) {
        openEditor();
        rt::setField(editor->chartEditorSave->get_data(), "waveformColor", rt::Value(row.colour));
        rt::setField(editor->chartEditorSave->get_data(), "waveformTarget", rt::Value("bogus"));
        rt::setField(editor->chartEditorSave->get_data(), "waveformEnabled", rt::Value(true));
        // The settings are flushed before the second editor is opened, because that editor takes
        // up its waveform settings from the save as it starts.
        editor->chartEditorSave->flush();
        ChartingState& state = openEditorOnLoadedChart();
        // The alpha byte is filled in before comparing, so the rows check red, green and blue
        // alone.
        EXPECT_EQ(state.waveformSprite->color | 0xFF000000, row.tint) << row.colour;
        EXPECT_TRUE(state.waveformEnabled) << row.colour;
        EXPECT_EQ(state.waveformTarget, "bogus") << row.colour;
    }
    pressMenuItem("View", "  Waveform...");
    ASSERT_EQ(popupWidgets<VorpaUIRadioGroup>().size(), 1u);
    // The editor open here is the one from the last row of the loop, so its saved target is still
    // "bogus" and its saved colour "no colour".
    EXPECT_EQ(popupWidgets<VorpaUIRadioGroup>()[0]->checked, -1) << "a target of none of the three checks nothing";
    EXPECT_TRUE(popupWidgets<VorpaUICheckBox>()[0]->checked);
    // Building the pop-up stores the saved text cut to six characters.
    EXPECT_EQ(saved("waveformColor"), rt::Value("no col"));
}

// The chart's Song Name is its audio folder. One that names no audio still shows its grid and
// notes, says why it is silent, and plays and scrolls on a silent stand-in as long as the chart,
// which neither cuts nor extends it, and grows with it.
TEST_F(ChartingStateMenusTest, ASongWithoutItsInstrumentalKeepsEverySectionAndPlaysSilent) {
    // At 120 BPM four beats last 2000 ms, so the three sections make 6000 ms, and the note at 5000
    // falls in the last one, which starts at 4000.
    PlayState::SONG = rt::Json::parse(R"({"song": "No Such Song", "bpm": 120, "needsVoices": true, "events": [],
        "notes": [{"sectionNotes": [[0, 1, 0]], "sectionBeats": 4, "mustHitSection": true},
                  {"sectionNotes": [], "sectionBeats": 4, "mustHitSection": true},
                  {"sectionNotes": [[5000, 2, 0]], "sectionBeats": 4, "mustHitSection": false}]})");
    OrbTransitionableState::skipNextTransIn = true;
    OrbTransitionableState::skipNextTransOut = true;
    editor = enterState(rt::make<ChartingState>());
    frames(3);
    EXPECT_EQ(rt::getField(PlayState::SONG, "notes").asArray()->length(), 3);
    EXPECT_EQ(editor->notes->length(), 2);
    // One time more than there are sections: the starts 0, 2000 and 4000, and then the end of the
    // chart.
    EXPECT_EQ(editor->cachedSectionTimes->length(), 4);
    EXPECT_EQ(editor->outputTxt->text.rfind("The song's audio was not found: songs/no-such-song/Inst.ogg", 0), 0u)
        << editor->outputTxt->text;
    ASSERT_NE(OrbG::sound->music, nullptr);
    EXPECT_NEAR(OrbG::sound->music->get_length(), 6000, 1);
    // The playhead moves through the sections as with the song.
    keys("dd");
    EXPECT_EQ(editor->curSec, 2);
    EXPECT_NEAR(Conductor::songPosition, 4000, 1);
    // A longer chart keeps its sections, and a longer stand-in comes with it.
    openPage("Section");
    // The shown section is the last one. Going from 4 to 8 beats makes it 4000 ms long, and
    // starting at 4000 it moves the end of the chart to 8000.
    retype(*editor->beatsPerSecStepper, "8");
    EXPECT_EQ(rt::getField(PlayState::SONG, "notes").asArray()->length(), 3);
    frames(2);
    EXPECT_NEAR(OrbG::sound->music->get_length(), 8000, 1);
    // An empty chart gets one section to edit.
    editor->openNewChart();
    editor->prepareReload();
    EXPECT_EQ(rt::getField(PlayState::SONG, "notes").asArray()->length(), 1);
}

// Audio that is there but is no sound (text in its place) is missing audio: said on screen as the
// chart opens, through File > Open Chart too, and played on the silent stand-in.
TEST_F(ChartingStateMenusTest, ASongWhoseAudioIsNoSoundIsSaidAndPlaysSilent) {
    write("mods/songs/noise/Inst.ogg", std::string(4096, 'x'));
    const std::string chart = R"({"song": "Noise", "bpm": 120, "needsVoices": false, "events": [],
        "notes": [{"sectionNotes": [[0, 1, 0]], "sectionBeats": 4, "mustHitSection": true}]})";
    // The same chart goes to disk and into PlayState::SONG, so the editor can first be opened on
    // it directly and later load it again through the menu.
    write("noise.json", chart);
    PlayState::SONG = rt::Json::parse(chart);
    OrbTransitionableState::skipNextTransIn = true;
    OrbTransitionableState::skipNextTransOut = true;
    editor = enterState(rt::make<ChartingState>());
    frames(3);
    const std::string said = "The song's audio is no sound the game can play: songs/noise/Inst.ogg";
    EXPECT_NE(editor->outputTxt->text.find(said), std::string::npos) << editor->outputTxt->text;
    ASSERT_NE(OrbG::sound->music, nullptr);
    EXPECT_NEAR(OrbG::sound->music->get_length(), 2000, 1);

    // The dialog answered as the press opens it, before the frame that would bring its failure.
    openMenu("File");
    VorpaUIButton* open = button(*editor->upperBox, "File", "  Open Chart...");
    ASSERT_NE(open, nullptr);
    // The press is split into its parts instead of using clickOn, because the answer to the dialog
    // has to come between the button going down and going up. The chosen path is handed straight
    // to the select callback, so no system dialog has to be worked.
    mouseTo(static_cast<int32_t>(open->x + open->get_width() / 2), static_cast<int32_t>(open->y + open->get_height() / 2));
    mouseDown();
    editor->fileDialog->_fileRef->openFileDialog_onSelect((std::filesystem::current_path() / "noise.json").string());
    mouseUp();
    frames(2);
    // The message has to begin with the success of the opening and still contain the audio notice
    // further on, so neither may overwrite the other.
    EXPECT_EQ(editor->outputTxt->text.rfind("Opened chart", 0), 0u) << editor->outputTxt->text;
    EXPECT_NE(editor->outputTxt->text.find(said), std::string::npos) << editor->outputTxt->text;
}

}  // namespace
