/*
 * Drives the story side of the week editor through its text boxes, check boxes and buttons, and
 * checks the record, what the screen shows and what ends up on disk. Tests open a state with
 * openEditor, edit through the widgets, and use saveTo and loadFrom to press a button and answer
 * its file dialog with a path. File name, unsaved flag and dialog are statics of WeekEditorState,
 * so they outlast a single editor, and several tests set or clear them by hand before the step
 * they check. The last test reads a saved week back through WeekData, the way the game does.
 */
#include "states/editors/week/WeekEditorState.h"

#include <gtest/gtest.h>

#include "../EditorGame.h"
#include "backend/WeekData.h"
#include "backend/ui/VorpaUIButton.h"
#include "orb/math/OrbRect.h"
#include "runtime/Json.h"
#include "states/editors/MasterEditorMenu.h"
#include "states/editors/week/WeekEditorFreeplayState.h"
#include "states/editors/content/ExitConfirmationPrompt.h"

namespace {

// Centres of the buttons under the panel and of the exit prompt's buttons.
constexpr int32_t LOAD_X = 520, FREEPLAY_X = 640, SAVE_X = 760, BUTTONS_Y = 660;
constexpr int32_t EXIT_X = 540, CANCEL_X = 740, PROMPT_Y = 400;

// Compared character for character with the saved file, so the tabs, the order of the keys and the
// missing line break at the end all count.
const char* const DEFAULT_WEEK_TEXT = R"({
	"songs": [
		[
			"Rozodov",
			"face",
			[
				146,
				113,
				253
			]
		],
		[
			"Fresh",
			"face",
			[
				146,
				113,
				253
			]
		],
		[
			"Zur Udizod",
			"face",
			[
				146,
				113,
				253
			]
		]
	],
	"hiddenUntilUnlocked": false,
	"hideFreeplay": false,
	"weekBackground": "stage",
	"difficulties": "",
	"weekCharacters": [
		"bf",
		"bf",
		"gf"
	],
	"storyName": "Your New Week",
	"weekName": "Custom Week",
	"hideStoryMode": false,
	"weekBefore": "tutorial",
	"startUnlocked": true
})";

// The checks below compare the whole song list as text, while this builds the week that a test
// starts from.
rt::Ref<rt::Record> weekOf(const std::string& json) {
    return rt::Ref<rt::Record>(rt::Json::parse(json).asRecord());
}

std::string songsOf(const rt::Record& week) { return rt::Json::stringify(week.get("songs")); }

class WeekEditorStateTest : public EditorGame {
protected:
    // Without a week the editor starts from its default record. `editor` is replaced by each call,
    // so pointers taken from an earlier editor should not be used after it.
    WeekEditorState* openEditor(rt::Ref<rt::Record> week = nullptr) {
        editor = open(rt::make<WeekEditorState>(std::move(week)));
        return editor;
    }
    // Presses Save and answers with `path`. The dialog exists only once the button was pressed,
    // which is why `_file` is read inside the lambda.
    void saveTo(const std::string& path) {
        pressAndAnswer(SAVE_X, BUTTONS_Y, [&] { rt::deref(WeekEditorState::_file).saveFileDialog_onSelect(path); });
    }
    // Chooses the file first, then lets acceptDropping deal with edits that the load would
    // replace, and runs one more frame before the caller looks at the result.
    void loadFrom(const std::string& path) {
        pressAndAnswer(LOAD_X, BUTTONS_Y, [&] { rt::deref(WeekEditorState::_file).openFileDialog_onSelect(path); });
        acceptDropping();
        frame();
    }
    // Clicks the box itself, not the middle of the whole widget with its label.
    void clickBox(VorpaUICheckBox& box) { clickOn(*box.box); }
    // Widgets of another page have to be brought up this way before a test clicks on them or types
    // into them; the frame lets the change of page take effect.
    void showPage(const char* name) {
        UI().set_selectedName(std::string(name));
        frame();
    }
    VorpaUIBox& UI() { return *editor->UI_box; }

    // Not an owner, and null until openEditor has run.
    WeekEditorState* editor = nullptr;
};

TEST_F(WeekEditorStateTest, ANewWeekSavedAtOnceWritesTheDefaultRecordInItsKeyOrder) {
    // A name left over from an earlier week; opening a new week has to put "week1" in its place.
    WeekEditorState::weekFileName = "myweek";
    ASSERT_NE(openEditor(), nullptr);
    EXPECT_EQ(WeekEditorState::weekFileName, "week1");
    EXPECT_EQ(editor->weekFileInputText->text, "week1");
    EXPECT_EQ(editor->songsInputText->text, "Rozodov, Fresh, Zur Udizod");
    // The track list shows the names in capitals, each followed by a line break, the last one too.
    EXPECT_EQ(editor->txtTracklist->text, "ROZODOV\nFRESH\nZUR UDIZOD\n");
    EXPECT_EQ(editor->txtWeekTitle->text, "YOUR NEW WEEK");
    // The title is aligned by its right edge, so its x depends on its width: both together give
    // 1270.
    EXPECT_DOUBLE_EQ(editor->txtWeekTitle->x + editor->txtWeekTitle->get_width(), 1270);

    // Set by hand, as nothing was edited; otherwise the check that saving clears the flag would
    // pass without a save.
    WeekEditorState::set_unsavedProgress(true);
    saveTo(dir.file("out.json"));
    EXPECT_EQ(dialogtest::readFile(dir.file("out.json")), DEFAULT_WEEK_TEXT);
    EXPECT_FALSE(WeekEditorState::hasUnsavedEdits());
    EXPECT_EQ(WeekEditorState::_file, nullptr);
}

// What is typed into the songs box, with <bs> for backspace and <C-a> for select all, and the song
// list expected afterwards as JSON.
struct SongsCase {
    const char* keys;
    const char* songs;
};

// Each change of the box merges its names into the song list by position, so that an edit keeps
// the icons and colours of the songs whose positions stay.
TEST_F(WeekEditorStateTest, TheSongsBoxRenamesByPositionAndGivesNewSongsTheDefaultIconAndColour) {
    // The box starts as "x, y, z". Three backspaces remove the z, the space and the comma, which
    // leaves two songs. Typing ",,b," gives six names, of which the empty ones are songs too. An
    // emptied box is still one song without a name, and it keeps the first icon and colour. In the
    // last row that moment has already dropped songs two and three, so the names typed after "a"
    // get the defaults and not "mom" or "spooky".
    const SongsCase cases[] = {
        {"<bs>finale", R"([["x","dad",[1,2,3]],["y","mom",[4,5,6]],["finale","spooky",[7,8,9]]])"},
        {"<bs><bs><bs>", R"([["x","dad",[1,2,3]],["y","mom",[4,5,6]]])"},
        {",,b,", R"([["x","dad",[1,2,3]],["y","mom",[4,5,6]],["z","spooky",[7,8,9]],["","face",[146,113,253]],)"
                 R"(["b","face",[146,113,253]],["","face",[146,113,253]]])"},
        {"<C-a><bs>", R"([["","dad",[1,2,3]]])"},
        {"<C-a><bs>a,,b,", R"([["a","dad",[1,2,3]],["","face",[146,113,253]],["b","face",[146,113,253]],)"
                           R"(["","face",[146,113,253]]])"},
    };
    for (const SongsCase& c : cases) {
        SCOPED_TRACE(c.keys);
        // Built anew for each row, because typing writes straight into the record.
        auto week = weekOf(R"({"songs": [["x","dad",[1,2,3]],["y","mom",[4,5,6]],["z","spooky",[7,8,9]]],
                               "weekCharacters": ["dad","bf","gf"], "weekName": "w", "storyName": "s"})");
        ASSERT_NE(openEditor(week), nullptr);
        EXPECT_EQ(editor->songsInputText->text, "x, y, z");
        // Cleared after opening, so that only the typing can set it.
        WeekEditorState::set_unsavedProgress(false);
        typeInto(*editor->songsInputText, c.keys);
        EXPECT_EQ(songsOf(*editor->weekFile), c.songs);
        EXPECT_TRUE(WeekEditorState::hasUnsavedEdits());
    }
}

TEST_F(WeekEditorStateTest, TheTextBoxesWriteTheirTrimmedTextsIntoTheRecord) {
    ASSERT_NE(openEditor(), nullptr);
    // The opponent is the first of the three characters; the spaces around the name are not
    // stored.
    retype(*editor->opponentInputText, " dad ");
    EXPECT_EQ(rt::Json::stringify(editor->weekFile->get("weekCharacters")), R"(["dad","bf","gf"])");
    retype(*editor->displayNameInputText, "the end");
    EXPECT_EQ(editor->weekFile->get("storyName").toString(), "the end");
    EXPECT_EQ(editor->txtWeekTitle->text, "THE END");
    // An empty background name hides the picture, and a name typed later has to bring it back.
    retype(*editor->backgroundInputText, "");
    EXPECT_FALSE(editor->bgSprite->visible);
    retype(*editor->backgroundInputText, "tank");
    EXPECT_TRUE(editor->bgSprite->visible);

    retype(*editor->weekFileInputText, " nosuchweek ");
    // The trimmed name is used both for the file name and for the picture's path in the message
    // below.
    EXPECT_EQ(WeekEditorState::weekFileName, "nosuchweek");
    EXPECT_FALSE(editor->weekThing->visible);
    EXPECT_TRUE(editor->missingFileText->visible);
    EXPECT_EQ(editor->missingFileText->text, "MISSING FILE: images/storymenu/nosuchweek.png");
    // A name that leads out of the folder finds nothing.
    retype(*editor->weekFileInputText, "../storymenu/week1");
    EXPECT_FALSE(editor->weekThing->visible);
    retype(*editor->weekFileInputText, "week2");
    EXPECT_TRUE(editor->weekThing->visible);
    // The lock stands 10 pixels to the right of the week's picture, so it has to move whenever a
    // picture of another width is shown.
    EXPECT_DOUBLE_EQ(editor->lock->x, editor->weekThing->x + editor->weekThing->get_width() + 10);

    showPage("Other");
    retype(*editor->weekBeforeInputText, " week3 ");
    retype(*editor->difficultiesInputText, "Easy, Hard");
    EXPECT_EQ(editor->weekFile->get("weekBefore").toString(), "week3");
    // Stored as the one text that was typed, not as a list of names.
    EXPECT_EQ(editor->weekFile->get("difficulties").toString(), "Easy, Hard");
}

// The "MISSING FILE" line keeps clear of the track list and of the panel: centred while the
// songs are short, moved right of them (and wrapped when it must) for long song names.
TEST_F(WeekEditorStateTest, TheMissingFileLineKeepsClearOfTheTrackList) {
    ASSERT_NE(openEditor(), nullptr);
    retype(*editor->weekFileInputText, "nosuchweek");
    ASSERT_TRUE(editor->missingFileText->visible);
    // Goes from a short name, which leaves the centre free, to names that reach far across the
    // screen. The same editor is used throughout, so each row also starts from the position the
    // row before it left.
    for (const char* songs : {"Fresh", "Averyveryverylongsongname, Anotherextremelylongsong, x",
                              "Asongnamesolongthatittakesmostofthescreenwidth",
                              "Supercalifragilisticexpialidocious Remix Extended"}) {
        SCOPED_TRACE(songs);
        retype(*editor->songsInputText, songs);
        // Lets the layout settle before the bounds are measured.
        frame();
        const rt::Ref<OrbRect> line = editor->missingFileText->getScreenBounds();
        const rt::Ref<OrbRect> tracks = editor->txtTracklist->getScreenBounds();
        EXPECT_FALSE(line->overlaps(tracks)) << line->x << " " << tracks->x + tracks->width;
        EXPECT_GE(line->x, 0);
        // The panel's left edge is the limit on the right, since the line would otherwise run
        // beneath it.
        EXPECT_LE(line->x + line->width, editor->UI_box->x);
        for (const rt::Value& member : editor->members->items)
            if (auto* button = member.as<VorpaUIButton>())
                EXPECT_FALSE(line->overlaps(rt::make<OrbRect>(button->x, button->y, button->get_width(), button->get_height())))
                    << button->label;
    }
    // Going back to a short name checks that the line returns to the centre and does not stay
    // where the long names had pushed it.
    retype(*editor->songsInputText, "Fresh");
    EXPECT_NEAR(editor->missingFileText->x, (1280 - editor->missingFileText->get_width()) / 2, 1);
}

TEST_F(WeekEditorStateTest, TheLockBoxesSetTheLockAndFadeTheHiddenBox) {
    ASSERT_NE(openEditor(), nullptr);
    showPage("Other");
    // The box shows the opposite of the stored value: the default week has "startUnlocked" true,
    // so it is not checked, and checking it stores false.
    EXPECT_FALSE(editor->lockedCheckbox->checked);
    EXPECT_FALSE(editor->lock->visible);
    clickBox(*editor->lockedCheckbox);
    EXPECT_EQ(editor->weekFile->get("startUnlocked"), rt::Value(false));
    EXPECT_TRUE(editor->lock->visible);
    // Hiding until unlocked matters only for a week that starts locked, so the box is shown in
    // full just while the lock is set.
    EXPECT_EQ(editor->hiddenUntilUnlockCheckbox->alpha, 1);
    EXPECT_TRUE(WeekEditorState::hasUnsavedEdits());

    clickBox(*editor->hiddenUntilUnlockCheckbox);
    EXPECT_EQ(editor->weekFile->get("hiddenUntilUnlocked"), rt::Value(true));
    clickBox(*editor->lockedCheckbox);
    EXPECT_EQ(editor->weekFile->get("startUnlocked"), rt::Value(true));
    // Unlocking fades the other box but does not clear its value, so locking the week again finds
    // the earlier choice.
    EXPECT_NEAR(editor->hiddenUntilUnlockCheckbox->alpha, 0.4, 1e-9);
    EXPECT_EQ(editor->weekFile->get("hiddenUntilUnlocked"), rt::Value(true));

    showPage("Week");
    clickBox(*editor->hideCheckbox);
    EXPECT_EQ(editor->weekFile->get("hideStoryMode"), rt::Value(true));
}

TEST_F(WeekEditorStateTest, EscapeLeavesAtOnceWithoutChangesAndAsksWithThem) {
    ASSERT_NE(openEditor(), nullptr);
    tap(SDLK_ESCAPE);
    ASSERT_NE(reach<MasterEditorMenu>(), nullptr);

    ASSERT_NE(openEditor(), nullptr);
    retype(*editor->weekNameInputText, "renamed");
    // While a box has the keyboard, Escape is the box's.
    click(static_cast<int32_t>(editor->weekNameInputText->behindText->x + 3),
          static_cast<int32_t>(editor->weekNameInputText->behindText->y + 3));
    tap(SDLK_ESCAPE);
    frame();
    // No prompt opened although the week has unsaved edits, so the key went to the text box.
    EXPECT_EQ(editor->subState, nullptr);
    EXPECT_EQ(current<WeekEditorState>(), editor);
    // Clicks an empty corner to take the keyboard away from the box.
    click(4, 4);

    tap(SDLK_ESCAPE);
    ASSERT_NE(dynamic_cast<ExitConfirmationPrompt*>(editor->subState.get()), nullptr);
    frames(10);
    // Cancel closes the prompt and leaves both the editor and the unsaved flag as they were, so
    // the next Escape asks again.
    click(CANCEL_X, PROMPT_Y);
    EXPECT_EQ(editor->subState, nullptr);
    EXPECT_TRUE(WeekEditorState::hasUnsavedEdits());

    tap(SDLK_ESCAPE);
    frames(10);
    click(EXIT_X, PROMPT_Y);
    EXPECT_NE(reach<MasterEditorMenu>(), nullptr);
    // The flag is static and was still set when the last editor was left; opening a new week has
    // to clear it.
    ASSERT_NE(openEditor(), nullptr);
    EXPECT_FALSE(WeekEditorState::hasUnsavedEdits()) << "a new week has nothing unsaved";
}

TEST_F(WeekEditorStateTest, ALoadedWeekReplacesTheRecordAndABadFileChangesNothing) {
    ASSERT_NE(openEditor(), nullptr);
    retype(*editor->weekNameInputText, "edited");
    // Keeps hold of the edited record, to show after each bad file that the editor still has that
    // one.
    const rt::Ref<rt::Record> edited = editor->weekFile;

    // Text that does not parse, a record without "songs", and valid JSON that is no record at all.
    // The first message is only the start of what is shown, as the reason follows it.
    const std::pair<const char*, const char*> bads[] = {
        {"{not json", "Could not read the week file: "},
        {R"({"weekCharacters": ["a","b","c"]})", "Not a week file"},
        {"[1, 2]", "Not a week file"}};
    for (const auto& [bad, message] : bads) {
        SCOPED_TRACE(bad);
        dialogtest::writeFile(dir.file("bad.json"), bad);
        ASSERT_EQ(current<WeekEditorState>(), editor);
        // Emptied so that the error of the previous row cannot pass for this row's.
        editor->statusLine.text()->set_text("");
        loadFrom(dir.file("bad.json"));
        // rfind with position 0 can match only at the start, so a result of 0 means that the shown
        // text begins with the message.
        EXPECT_EQ(shownError(editor->statusLine).rfind(message, 0), 0u) << shownError(editor->statusLine);
        EXPECT_EQ(editor->weekFile, edited);
        EXPECT_EQ(editor->weekFile->get("weekName").toString(), "edited");
        EXPECT_EQ(WeekEditorState::weekFileName, "week1");
        EXPECT_TRUE(WeekEditorState::hasUnsavedEdits());
        // The dialog is let go after a failed load too, which leaves the next row free to open its
        // own.
        EXPECT_EQ(WeekEditorState::_file, nullptr);
    }

    dialogtest::writeFile(dir.file("week7.json"), R"({"songs": [["One","dad",[1,2,3]]], "weekCharacters": ["dad","bf","gf"],
        "weekName": "Seven", "storyName": "Lucky", "extra": {"kept": true}})");
    // Unlike on the freeplay side, the same editor stays and refills its widgets, so `editor` is
    // still good after the load.
    loadFrom(dir.file("week7.json"));
    EXPECT_EQ(WeekEditorState::weekFileName, "week7");
    EXPECT_FALSE(WeekEditorState::hasUnsavedEdits());
    EXPECT_EQ(WeekEditorState::loadedWeek, nullptr);
    EXPECT_EQ(editor->weekNameInputText->text, "Seven");
    EXPECT_EQ(editor->weekFileInputText->text, "week7");
    EXPECT_EQ(editor->songsInputText->text, "One");
    // The file has no "startUnlocked", and a week without it counts as locked.
    EXPECT_TRUE(editor->lockedCheckbox->checked);

    // Keys the editor does not know are written back.
    saveTo(dir.file("again.json"));
    const rt::Value saved = rt::Json::parse(dialogtest::readFile(dir.file("again.json")));
    EXPECT_EQ(rt::Json::stringify(saved.asRecord()->get("extra")), R"({"kept":true})");
}

TEST_F(WeekEditorStateTest, ASaveThatCannotBeWrittenKeepsTheEditsAndTheUnsavedFlag) {
    ASSERT_NE(openEditor(), nullptr);
    retype(*editor->weekNameInputText, "kept");
    // The folder does not exist, so the file cannot be created.
    saveTo(dir.file("missing-folder/out.json"));
    EXPECT_EQ(shownError(editor->statusLine), "Problem saving file");
    // Only a save that succeeded may clear the flag; otherwise Escape would drop the edits without
    // asking.
    EXPECT_TRUE(WeekEditorState::hasUnsavedEdits());
    EXPECT_EQ(editor->weekFile->get("weekName").toString(), "kept");
    EXPECT_EQ(WeekEditorState::_file, nullptr);
}

TEST_F(WeekEditorStateTest, ASavedWeekIsInTheStoryMenusWeeks) {
    write("mods/mymod/pack.json", "{}");
    // Makes "mymod" the current mod, whose weeks folder the save goes into.
    Mods::currentModDirectory = "mymod";
    ASSERT_NE(openEditor(), nullptr);
    retype(*editor->songsInputText, "First Song, Second");
    retype(*editor->opponentInputText, "dad");
    retype(*editor->displayNameInputText, "My Week");
    showPage("Other");
    retype(*editor->difficultiesInputText, "Easy, Hard");
    // The folder has to be there before the save, which fails when it is missing.
    std::filesystem::create_directories("mods/mymod/weeks");
    saveTo((std::filesystem::current_path() / "mods/mymod/weeks/myweek.json").string());

    // Reads the weeks again from disk, so what follows checks the written file and not the
    // editor's record.
    WeekData::reloadWeekFiles(true);
    // Weeks are listed under their file name, here myweek.json without the extension, not under
    // "weekName" or "storyName".
    const auto* week = WeekData::weeksLoaded->get("myweek").as<WeekData>();
    ASSERT_NE(week, nullptr);
    EXPECT_EQ(week->folder, "mymod");
    EXPECT_EQ(rt::Json::stringify(rt::Value(week->songs)),
              R"([["First Song","face",[146,113,253]],["Second","face",[146,113,253]]])");
    EXPECT_EQ(rt::Json::stringify(rt::Value(week->weekCharacters)), R"(["dad","bf","gf"])");
    EXPECT_EQ(week->storyName, "My Week");
    EXPECT_EQ(week->difficulties, "Easy, Hard");
}

}  // namespace
