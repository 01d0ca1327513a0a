/*
 * Drives the freeplay side of the week editor with keys, clicks and typed text, then checks the
 * week record, the widgets and the unsaved flag. The fixture keeps the state under test in `side`;
 * openSide sets it, and tests that arrive from the story side set it themselves. The widget
 * helpers read `side`, so a state has to be open before they are used. The edits land in the
 * record that was handed in, while the unsaved flag, the file name and the file dialog are statics
 * of WeekEditorState that both sides use.
 */
#include "states/editors/week/WeekEditorFreeplayState.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "../EditorGame.h"
#include "backend/ui/VorpaUIButton.h"
#include "backend/ui/VorpaUICheckBox.h"
#include "backend/ui/VorpaUITab.h"
#include "platform/app/Clipboard.h"
#include "runtime/Json.h"
#include "states/editors/MasterEditorMenu.h"
#include "states/editors/week/WeekEditorState.h"
#include "states/editors/content/ExitConfirmationPrompt.h"

namespace {

// Centres of the bottom bar's buttons and of the panel's colour buttons.
constexpr int32_t LOAD_X = 520, STORY_X = 640, SAVE_X = 760, BAR_Y = 695;

// Parses a fresh record on each call, so a second call gives an unedited copy to compare with.
// Icons and colours differ from song to song, which makes an edit or a lookup at the wrong index
// show.
rt::Ref<rt::Record> threeSongs() {
    return rt::Ref<rt::Record>(rt::Json::parse(R"({"songs": [["one","dad",[10,20,30]],["two","mom",[40,50,60]],
        ["three","face",[146,113,253]]], "weekCharacters": ["dad","bf","gf"], "weekName": "w"})").asRecord());
}

// Compares names, icons and colours in one go, and also shows an entry that was added where the
// file had none.
std::string songsOf(const rt::Record& week) { return rt::Json::stringify(week.get("songs")); }

class WeekEditorFreeplayStateTest : public EditorGame {
protected:
    // The default argument is evaluated anew for each call, so no two tests edit the same record.
    // A caller that passes its own Ref still holds it afterwards and can look at what the editor
    // did to it.
    WeekEditorFreeplayState* openSide(rt::Ref<rt::Record> week = threeSongs()) {
        side = open(rt::make<WeekEditorFreeplayState>(std::move(week)));
        return side;
    }
    // The panel's widget of class W whose caption or label is `label`.
    template <class W>
    W* widget(const std::function<bool(W&)>& matches) {
        // Looks only at the members of the "Freeplay" tab's menu, not at the bottom bar. The
        // `!found` test keeps the first match, and null means that nothing matched.
        W* found = nullptr;
        for (const rt::Value& member : rt::deref(side->UI_box->getTab(std::string("Freeplay"))).menu->get_members()->items)
            if (auto* w = member.as<W>(); w && !found && matches(*w)) found = w;
        return found;
    }
    // The label has to match exactly, including case.
    VorpaUIButton& button(const std::string& label) {
        return rt::deref(widget<VorpaUIButton>([&](VorpaUIButton& b) { return b.label == label; }));
    }
    // Takes the first check box of the tab, whatever its label, so a box added before it would be
    // picked instead.
    VorpaUICheckBox& hideBox() {
        return rt::deref(widget<VorpaUICheckBox>([](VorpaUICheckBox&) { return true; }));
    }

    // Not an owner: it is null until a state is opened and is not updated when the editor replaces
    // its state by itself.
    WeekEditorFreeplayState* side = nullptr;
};

TEST_F(WeekEditorFreeplayStateTest, SelectionWrapsAndShowsTheSongsIconAndColour) {
    ASSERT_NE(openSide(), nullptr);
    EXPECT_EQ(side->iconInputText->text, "dad");
    // The mask drops the alpha byte; 0x0A141E is the first song's 10, 20, 30.
    EXPECT_EQ(side->bg->color & 0xFFFFFF, 0x0A141Eu);
    // Up from song 0 wraps to index 2, the last of three, and Down from there wraps back to 0.
    tap(SDLK_UP);
    EXPECT_EQ(side->curSelected, 2);
    EXPECT_EQ(side->iconInputText->text, "face");
    EXPECT_EQ(side->bgColorStepperR->value, 146);
    tap(SDLK_DOWN);
    EXPECT_EQ(side->curSelected, 0);
    // Looking is no edit: the songs stay as the file has them, without a colour where it has none.
    EXPECT_EQ(songsOf(*side->weekFile), songsOf(*threeSongs()));
    // The first song has neither icon nor colour and the second has no colour. Two Downs select
    // both and wrap back, so any default filled in merely to show a song would turn up in the
    // record.
    auto bare = rt::Ref<rt::Record>(rt::Json::parse(R"({"songs": [["bare"], ["plain", "dad"]]})").asRecord());
    ASSERT_NE(openSide(bare), nullptr);
    tap(SDLK_DOWN);
    tap(SDLK_DOWN);
    EXPECT_EQ(songsOf(*bare), R"([["bare"],["plain","dad"]])");
    EXPECT_FALSE(WeekEditorState::hasUnsavedEdits());
    // With nothing unsaved, Escape goes to the hub without asking.
    tap(SDLK_ESCAPE);
    EXPECT_NE(reach<MasterEditorMenu>(), nullptr);
}

TEST_F(WeekEditorFreeplayStateTest, PasteColorReadsThreeValuesAndCopyColorWritesThem) {
    ASSERT_NE(openSide(), nullptr);
    struct Paste {
        const char* clipboard;
        const char* colour;
    };
    // The rows run in order on one open editor, so the second row expects what the first one left.
    // A minus sign is dropped before the cap at 255: -7 gives 7, and -300 gives 300 and then 255.
    // Text that is no number gives 0, 0x10 is read as 16, and a fourth value is ignored.
    const Paste cases[] = {
        {"12, 300, -7", "[12,255,7]"},
        {"12, 300", "[12,255,7]"},  // fewer than three: nothing changes
        {"x,y,z", "[0,0,0]"},
        {"1,2,3,4", "[1,2,3]"},
        {"-300,0x10,5", "[255,16,5]"},
    };
    for (const Paste& c : cases) {
        SCOPED_TRACE(c.clipboard);
        platform::Clipboard::setText(c.clipboard);
        clickOn(button("Paste Color"));
        // Song 0, entry 2: a song is stored as name, icon, colour.
        EXPECT_EQ(rt::Json::stringify(side->weekFile->get("songs").asArray()->get(0).asArray()->get(2)), c.colour);
    }
    EXPECT_TRUE(WeekEditorState::hasUnsavedEdits()) << "a pasted colour is an edit";

    // Wraps to the third song, whose colour the pastes did not touch.
    tap(SDLK_UP);
    clickOn(button("Copy Color"));
    EXPECT_EQ(platform::Clipboard::text(), "146,113,253");
}

TEST_F(WeekEditorFreeplayStateTest, TheColourSteppersAndTheIconFieldEditTheSelectedSong) {
    ASSERT_NE(openSide(), nullptr);
    tap(SDLK_DOWN);
    retype(*side->iconInputText, "spooky");
    EXPECT_TRUE(WeekEditorState::hasUnsavedEdits());
    // Cleared so that the check further down proves that the stepper sets the flag without help
    // from the icon field.
    WeekEditorState::set_unsavedProgress(false);
    EXPECT_EQ(side->weekFile->get("songs").asArray()->get(1).asArray()->get(1).toString(), "spooky");
    // The icons stand at the same indices as the songs, so song 1's icon has to change along with
    // its entry.
    EXPECT_EQ(side->iconArray->get(1).as<HealthIcon>()->getCharacter(), "spooky");
    // The stepper's minus button is its left part.
    VorpaUINumericStepper& red = *side->bgColorStepperR;
    // One click takes red from 40 to 20 and leaves green and blue alone. The background follows at
    // once: 0x14323C is 20, 50, 60.
    clickOn(*red.buttonMinus);
    EXPECT_EQ(rt::Json::stringify(side->weekFile->get("songs").asArray()->get(1).asArray()->get(2)), "[20,50,60]");
    EXPECT_EQ(side->bg->color & 0xFFFFFF, 0x14323Cu);

    // Each is an edit of the week: Escape asks first.
    EXPECT_TRUE(WeekEditorState::hasUnsavedEdits());
    tap(SDLK_ESCAPE);
    EXPECT_NE(dynamic_cast<ExitConfirmationPrompt*>(side->subState.get()), nullptr);
}

// A song name wider than the screen's 980 pixels is squeezed to fit, its letters with it; a
// short one keeps its size.
TEST_F(WeekEditorFreeplayStateTest, LongSongNamesAreSqueezedToFit) {
    auto week = rt::Ref<rt::Record>(
        rt::Json::parse(R"({"songs": [["a song name far too long for the screen to show"], ["short"]]})").asRecord());
    ASSERT_NE(openSide(week), nullptr);
    // Members of the group stand in the order of the songs.
    auto* longName = side->grpSongs->member(0);
    auto* shortName = side->grpSongs->member(1);
    EXPECT_LT(longName->scaleX, 1);
    // The extra pixel allows for rounding. The lower bound of 900 in the next check catches a name
    // squeezed much further than it needs to be.
    EXPECT_LE(longName->get_width(), 980 + 1);
    EXPECT_GT(longName->get_width(), 900);
    const auto* letter = longName->letterAt(1);
    EXPECT_DOUBLE_EQ(letter->scale->x, longName->scaleX);
    EXPECT_EQ(shortName->scaleX, 1);
}

TEST_F(WeekEditorFreeplayStateTest, TheHideBoxMarksTheWeekUnsavedAndEscapeAsks) {
    ASSERT_NE(openSide(), nullptr);
    clickOn(*hideBox().box);
    EXPECT_EQ(side->weekFile->get("hideFreeplay"), rt::Value(true));
    EXPECT_TRUE(WeekEditorState::hasUnsavedEdits());
    // While the icon field has the keyboard, Escape and the arrows are the field's.
    click(static_cast<int32_t>(side->iconInputText->behindText->x + 3), static_cast<int32_t>(side->iconInputText->behindText->y + 3));
    // Neither key may reach the editor here: Escape would open the prompt, since the week has
    // unsaved edits, and Down would move the selection to 1.
    tap(SDLK_ESCAPE);
    tap(SDLK_DOWN);
    EXPECT_EQ(side->subState, nullptr);
    EXPECT_EQ(side->curSelected, 0);
    // A click on an empty corner takes the keyboard away from the field, after which Escape is the
    // editor's again.
    click(4, 4);
    tap(SDLK_ESCAPE);
    EXPECT_NE(dynamic_cast<ExitConfirmationPrompt*>(side->subState.get()), nullptr);
}

// Escape works on the freeplay side as it opens, whatever had the keyboard on the story side.
TEST_F(WeekEditorFreeplayStateTest, EscapeLeavesTheFreeplaySideAsItOpens) {
    for (const bool typed : {false, true}) {
        SCOPED_TRACE(typed ? "a field of the story side had the keyboard" : "straight from the story side");
        auto* story = open(rt::make<WeekEditorState>(threeSongs()));
        ASSERT_NE(story, nullptr);
        if (typed)
            click(static_cast<int32_t>(story->weekNameInputText->behindText->x + 3),
                  static_cast<int32_t>(story->weekNameInputText->behindText->y + 3));
        // The story side has its button for this switch at height 660, not at the height of the
        // freeplay side's bar.
        click(STORY_X, 660);
        ASSERT_NE(side = reach<WeekEditorFreeplayState>(), nullptr);
        // Has to hold before the key is pressed, because with unsaved edits Escape would open the
        // prompt instead of leaving.
        ASSERT_FALSE(WeekEditorState::hasUnsavedEdits());
        tap(SDLK_ESCAPE);
        EXPECT_NE(reach<MasterEditorMenu>(), nullptr) << "Escape left for the hub";
    }
}

TEST_F(WeekEditorFreeplayStateTest, TheTwoSidesShareOneRecordAndEitherSavesBoth) {
    ASSERT_NE(open(rt::make<WeekEditorState>(threeSongs())), nullptr);
    // Held across the switches, so that the record of each new state can be compared with the one
    // the first state had.
    const rt::Ref<rt::Record> week = current<WeekEditorState>()->weekFile;
    click(STORY_X, 660);
    ASSERT_NE(side = reach<WeekEditorFreeplayState>(), nullptr);
    EXPECT_EQ(side->weekFile, week);
    retype(*side->iconInputText, "vira");
    clickOn(*hideBox().box);

    click(STORY_X, BAR_Y);
    auto* story = reach<WeekEditorState>();
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(story->weekFile, week);
    EXPECT_TRUE(WeekEditorState::hasUnsavedEdits());
    // Five backspaces remove "three" from the end of the box. Only the third name changes, so its
    // icon and colour have to stay.
    typeInto(*story->songsInputText, "<bs><bs><bs><bs><bs>last");

    click(STORY_X, 660);
    ASSERT_NE(side = reach<WeekEditorFreeplayState>(), nullptr);
    WeekEditorState::weekFileName = "both";
    // The handler is called with a path in place of a choice in the file dialog. `_file` is looked
    // up inside the lambda, after the button was pressed.
    pressAndAnswer(SAVE_X, BAR_Y, [&] { rt::deref(WeekEditorState::_file).saveFileDialog_onSelect(dir.file("both.json")); });
    EXPECT_FALSE(WeekEditorState::hasUnsavedEdits());
    const rt::Value saved = rt::Json::parse(dialogtest::readFile(dir.file("both.json")));
    // "vira" was typed on the freeplay side and "last" on the story side; one save holds both.
    EXPECT_EQ(songsOf(*saved.asRecord()), R"([["one","vira",[10,20,30]],["two","mom",[40,50,60]],["last","face",[146,113,253]]])");
    EXPECT_EQ(saved.asRecord()->get("hideFreeplay"), rt::Value(true));
}

TEST_F(WeekEditorFreeplayStateTest, ALoadedWeekRebuildsTheScreen) {
    ASSERT_NE(openSide(), nullptr);
    dialogtest::writeFile(dir.file("other.json"),
                          R"({"songs": [["solo","bf",[1,1,1]]], "weekCharacters": ["a","b","c"], "weekName": "n"})");
    pressAndAnswer(LOAD_X, BAR_Y, [&] { rt::deref(WeekEditorState::_file).openFileDialog_onSelect(dir.file("other.json")); });
    // Without a transition: the new screen is there within a few frames.
    for (int32_t i = 0; i < 3 && current<WeekEditorFreeplayState>() == side; ++i) frame();
    auto* rebuilt = current<WeekEditorFreeplayState>();
    ASSERT_NE(rebuilt, nullptr);
    // A new state was built, so `side` still points to the old one and is only compared here,
    // never read through.
    ASSERT_NE(rebuilt, side);
    EXPECT_EQ(rebuilt->iconArray->length(), 1);
    EXPECT_EQ(rebuilt->iconInputText->text, "bf");
    // The name comes from the chosen file, other.json without its extension, not from the
    // "weekName" inside it.
    EXPECT_EQ(WeekEditorState::weekFileName, "other");
    // The loaded record has been handed over and is no longer waiting in the static.
    EXPECT_EQ(WeekEditorState::loadedWeek, nullptr);
}

TEST_F(WeekEditorFreeplayStateTest, AWeekWithoutSongsOrWithBrokenEntriesStillShows) {
    // One list has nothing to select; the other has a song without an icon, followed by a number
    // and a null in place of songs.
    for (const char* songs : {"[]", R"([["only"], 5, null])"}) {
        SCOPED_TRACE(songs);
        auto week = rt::Ref<rt::Record>(rt::Json::parse(std::string(R"({"songs": )") + songs + "}").asRecord());
        ASSERT_NE(openSide(week), nullptr);
        tap(SDLK_DOWN);
        clickOn(button("Paste Color"));
        retype(*side->iconInputText, "dad");
        // There is no check on values here: the test is that selecting, pasting, typing and
        // drawing get through with such lists.
        frames(3);
    }
}

// The status line lies over the song list; a dark backing behind its text keeps it readable, and
// fades out with it.
TEST_F(WeekEditorFreeplayStateTest, TheStatusLineStandsOnADarkBackingThatFadesWithIt) {
    ASSERT_NE(openSide(), nullptr);
    const rt::Ref<OrbText> line = side->statusLine.text();
    side->statusLine.show("Saved to mods/weeks/a-rather-long-week-file-name.json", false);
    const std::vector<rt::Value>& members = side->members->items;
    // Finds the line by object identity among the state's members, whose order is the drawing
    // order. The backing has to be the member directly before it, and so the line may not be the
    // first.
    const auto at = std::find_if(members.begin(), members.end(), [&](const rt::Value& v) { return v.rawObject() == line.get(); });
    ASSERT_NE(at, members.begin());
    OrbSprite* backing = (at - 1)->as<OrbSprite>();
    ASSERT_NE(backing, nullptr) << "drawn just before the line";
    const double width = rt::deref(line->textField).textWidth();
    // The field is wider than its text and the text is centred in it, so half of the spare width
    // lies to the left. The backing is measured against the text itself, not the field.
    const double left = line->x + (line->get_width() - width) / 2;
    EXPECT_LE(backing->x, left);
    EXPECT_GE(backing->x + backing->get_width(), left + width);
    EXPECT_LE(backing->y, line->y);
    EXPECT_GE(backing->y + backing->get_height(), line->y + line->get_height());
    EXPECT_GT(backing->alpha, 0.5);
    // 360 frames, enough for the line to have been shown and to have faded completely.
    frames(60 * 6);
    EXPECT_EQ(line->alpha, 0);
    EXPECT_EQ(backing->alpha, 0);
}

}  // namespace
