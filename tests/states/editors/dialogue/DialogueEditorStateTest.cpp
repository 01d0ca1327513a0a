/*
 * Exercises the dialogue line editor by typing, clicking and pressing keys, and compares its line
 * list, counter texts and written files with what is expected. A test calls openEditor first,
 * since the helpers share the pointer it stores. Line keys change the list and the selection, the
 * panel writes into the selected line, and saving and loading carry the list through files in a
 * temporary folder. The last tests hand a saved file to the game's dialogue box and try a save
 * that fails.
 */
#include "states/editors/dialogue/DialogueEditorState.h"

#include <gtest/gtest.h>

#include "../EditorGame.h"
#include "backend/ui/VorpaUIButton.h"
#include "backend/ui/VorpaUITab.h"
#include "cutscenes/DialogueBoxVorpa.h"
#include "orb/animation/OrbAnimationController.h"
#include "runtime/Json.h"
#include "states/editors/MasterEditorMenu.h"
#include "states/editors/content/ExitConfirmationPrompt.h"

namespace {

// A portrait on the left with the two expressions "talk" and "calm".
const char* const TWO_EXPRESSIONS = R"({"image": "bfPortrait", "dialogue_pos": "left", "scale": 1,
    "animations": [{"anim": "talk", "loop_name": "bf talk", "idle_name": "bf idle"},
                   {"anim": "calm", "loop_name": "bf idle", "idle_name": "bf idle"}]})";

// Compared character by character with a saved file, so the tabs, the order of the keys and the
// missing line break at the end all count. A change to the default line or to the JSON writer has
// to be carried over here.
const char* const NEW_FILE = "{\n\t\"dialogue\": [\n\t\t{\n\t\t\t\"sound\": \"\",\n\t\t\t\"speed\": 0.05,\n"
                             "\t\t\t\"portrait\": \"bf\",\n\t\t\t\"boxState\": \"normal\",\n\t\t\t\"expression\": \"talk\",\n"
                             "\t\t\t\"text\": \"coolswag\"\n\t\t}\n\t]\n}";

// Helpers find the file buttons by label and reach the lines through the editor's own record, so
// they need openEditor to have run.
class DialogueEditorStateTest : public EditorGame {
protected:
    DialogueEditorState* openEditor() {
        editor = open(rt::make<DialogueEditorState>());
        return editor;
    }
    VorpaUIButton& button(const std::string& label) {
        // Searches the "Dialogue Line" tab only and throws on an unknown label, so a renamed
        // button shows up by name in the failure.
        for (const rt::Value& member : rt::deref(editor->UI_box->getTab(std::string("Dialogue Line"))).menu->get_members()->items)
            if (auto* b = member.as<VorpaUIButton>(); b && b->label == label) return *b;
        throw std::runtime_error("no button " + label);
    }
    void saveTo(const std::string& path) {
        VorpaUIButton& save = button("Save Dialogue");
        // The point pressed is measured from the button's corner, so it moves with the layout.
        // _file is read inside the lambda, after the press.
        pressAndAnswer(static_cast<int32_t>(save.x + 40), static_cast<int32_t>(save.y + 10),
                       [&] { rt::deref(editor->_file).saveFileDialog_onSelect(path); });
    }
    void loadFrom(const std::string& path) {
        VorpaUIButton& load = button("Load Dialogue");
        pressAndAnswer(static_cast<int32_t>(load.x + 40), static_cast<int32_t>(load.y + 10),
                       [&] { rt::deref(editor->_file).openFileDialog_onSelect(path); });
        // Each load in these tests happens with unsaved edits, so choosing the file is followed by
        // accepting that they are dropped.
        acceptDropping();
    }
    // The texts of the lines, in order.
    std::string texts() {
        std::string out;
        // Joining the texts shows the order and the number of lines in a single comparison, as in
        // "a|b|c".
        for (const rt::Value& line : editor->dialogueFile->get("dialogue").asArray()->items)
            out += (out.empty() ? "" : "|") + line.asRecord()->get("text").toString();
        return out;
    }
    std::string counter() { return editor->selectedText->text; }

    DialogueEditorState* editor = nullptr;
};

TEST_F(DialogueEditorStateTest, ANewEditorSavedAtOnceWritesTheDefaultLine) {
    ASSERT_NE(openEditor(), nullptr);
    EXPECT_EQ(counter(), "Line: (1 / 1) - Press A or D to scroll");
    // A new editor's text has a blank before the closing bracket, unlike the text shown after a
    // portrait change, and the match is exact.
    EXPECT_EQ(editor->animText->text, "Animation: talk (1 / 1 ) - Press W or S to scroll");
    saveTo(dir.file("dialogue.json"));
    EXPECT_EQ(dialogtest::readFile(dir.file("dialogue.json")), NEW_FILE);
}

TEST_F(DialogueEditorStateTest, KeysAddRemoveAndSelectLines) {
    ASSERT_NE(openEditor(), nullptr);
    // One line: O leaves one fresh default line.
    retype(*editor->lineInputText, "first");
    // The text typed before makes the old line differ from the default, so "coolswag" proves that
    // the line was replaced and not merely kept.
    tap(SDLK_o);
    EXPECT_EQ(texts(), "coolswag");
    EXPECT_EQ(counter(), "Line: (1 / 1) - Press A or D to scroll");

    retype(*editor->lineInputText, "a");
    // P adds a line after the current one and selects it, so the next retype fills the new line.
    // The key must act as a command here: were it typed into the field, the texts would not come
    // out as "a|b|c".
    tap(SDLK_p);
    retype(*editor->lineInputText, "b");
    tap(SDLK_p);
    retype(*editor->lineInputText, "c");
    EXPECT_EQ(texts(), "a|b|c");
    EXPECT_EQ(counter(), "Line: (3 / 3) - Press A or D to scroll");
    // D on the last line goes round to index 0, and A from there goes back round to index 2.
    tap(SDLK_d);
    EXPECT_EQ(editor->curSelected, 0);
    tap(SDLK_a);
    EXPECT_EQ(editor->curSelected, 2);
    EXPECT_EQ(editor->lineInputText->text, "c");

    // P on line 2 of 3 puts a default line third and selects it.
    tap(SDLK_a);
    // The selection was at index 1, so the new line goes in at index 2 and pushes "c" to index 3.
    tap(SDLK_p);
    EXPECT_EQ(texts(), "a|b|coolswag|c");
    EXPECT_EQ(counter(), "Line: (3 / 4) - Press A or D to scroll");
    // O on the second line selects the former third, now second.
    tap(SDLK_a);
    // A moves from index 2 to 1 and O removes "b" there. The index stays 1, which now holds the
    // default line.
    tap(SDLK_o);
    EXPECT_EQ(texts(), "a|coolswag|c");
    EXPECT_EQ(editor->lineInputText->text, "coolswag");
    // O on the last line selects the first.
    tap(SDLK_d);
    // D moves to index 2, the line "c". Once it is removed two lines remain and index 2 is past
    // the end, so the selection returns to 0.
    tap(SDLK_o);
    EXPECT_EQ(texts(), "a|coolswag");
    EXPECT_EQ(editor->curSelected, 0);
}

TEST_F(DialogueEditorStateTest, ThePanelEditsTheSelectedLine) {
    ASSERT_NE(openEditor(), nullptr);
    // Refers to the record inside the editor's file, so the checks below see each edit without
    // fetching the line again. It holds only while this line stays in the list.
    rt::Record& line = *editor->dialogueFile->get("dialogue").asArray()->get(0).asRecord();
    clickOn(*editor->angryCheckbox->box);
    EXPECT_EQ(line.get("boxState").toString(), "angry");
    // The checkbox changes both the stored state and the bubble shown beside it.
    EXPECT_EQ(editor->box->animation->get_name(), std::optional<std::string>("angry"));
    // Ten presses bring the default 0.05 down to exactly 0. The comparison is exact, so no small
    // rounding remainder may be left in the record.
    for (int32_t i = 0; i < 10; ++i) clickOn(*editor->speedStepper->buttonMinus);
    EXPECT_EQ(line.get("speed"), rt::Value(0));
    retype(*editor->soundInputText, "clickText");
    EXPECT_EQ(line.get("sound").toString(), "clickText");
    // The sample text takes the sound too, besides the record.
    EXPECT_EQ(editor->daText->sound, "clickText");

    // Shift+Enter puts a line break at the end; Enter lets go of the field.
    typeInto(*editor->lineInputText, "<end>x");
    // Clicks three pixels inside the right edge of the field, beyond the short text, so the caret
    // lands at the end and the line break follows "coolswagx".
    click(static_cast<int32_t>(editor->lineInputText->behindText->x + editor->lineInputText->behindText->get_width() - 3),
          static_cast<int32_t>(editor->lineInputText->behindText->y + 3));
    keys("<S-enter>y<enter>");
    // The focused field is a static shared by the input fields, so null means that none of them
    // still takes the keys.
    EXPECT_EQ(VorpaUIInputText::focusOn, nullptr);
    EXPECT_EQ(line.get("text").toString(), "coolswagx\ny");

    EXPECT_TRUE(editor->hasUnsavedEdits());
    tap(SDLK_ESCAPE);
    ASSERT_NE(dynamic_cast<ExitConfirmationPrompt*>(editor->subState.get()), nullptr);
    // Gives the prompt time to settle before the click that accepts it and leaves for the menu.
    frames(10);
    click(540, 400);
    EXPECT_NE(reach<MasterEditorMenu>(), nullptr);
}

TEST_F(DialogueEditorStateTest, WAndSScrollThePortraitsExpressions) {
    // The file has to be in place before its name is typed below, because the portrait is looked
    // up by that name.
    write("mods/images/dialogue/multi.json", TWO_EXPRESSIONS);
    ASSERT_NE(openEditor(), nullptr);
    retype(*editor->characterInputText, "multi");
    EXPECT_EQ(editor->animText->text, "Animation: talk (1 / 2) - Press W or S to scroll");
    // Typing the portrait's name was an edit already. Clearing the flag here makes the later check
    // speak for the scrolling alone.
    editor->set_unsavedProgress(false);
    // S goes forward from "talk" to "calm" and the next S wraps to index 0. W goes the other way,
    // so from 0 it lands on index 1.
    tap(SDLK_s);
    EXPECT_EQ(editor->animText->text, "Animation: calm (2 / 2) - Press W or S to scroll");
    const rt::Record& line = *editor->dialogueFile->get("dialogue").asArray()->get(0).asRecord();
    EXPECT_EQ(line.get("expression").toString(), "calm");
    tap(SDLK_s);
    EXPECT_EQ(editor->curAnim, 0);
    tap(SDLK_w);
    EXPECT_EQ(editor->curAnim, 1);
    // The portrait stands on the left, for which the bubble is mirrored.
    EXPECT_TRUE(editor->box->flipX);
    // A new expression is an edit of the line: Escape asks.
    EXPECT_TRUE(editor->hasUnsavedEdits());
    tap(SDLK_ESCAPE);
    ASSERT_NE(dynamic_cast<ExitConfirmationPrompt*>(editor->subState.get()), nullptr);
}

TEST_F(DialogueEditorStateTest, EveryEditMarksTheFileAndASaveOrALoadClearsIt) {
    write("mods/images/dialogue/multi.json", TWO_EXPRESSIONS);
    ASSERT_NE(openEditor(), nullptr);
    // Two expressions are needed for the S and W entries, as a portrait with one would have
    // nothing else to scroll to.
    retype(*editor->characterInputText, "multi");
    // The entries build on one another: W undoes the step made by S, and O removes the line that P
    // added. What remains is a single line with the text "hey".
    const std::pair<const char*, std::function<void()>> edits[] = {
        {"S", [&] { tap(SDLK_s); }},
        {"W", [&] { tap(SDLK_w); }},
        {"angry", [&] { clickOn(*editor->angryCheckbox->box); }},
        {"speed", [&] { clickOn(*editor->speedStepper->buttonPlus); }},
        {"sound", [&] { retype(*editor->soundInputText, "clickText"); }},
        {"text", [&] { retype(*editor->lineInputText, "hey"); }},
        {"P", [&] { tap(SDLK_p); }},
        {"O", [&] { tap(SDLK_o); }},
    };
    for (const auto& [name, edit] : edits) {
        SCOPED_TRACE(name);
        // Each round starts from a saved file, so an edit that fails to mark the file cannot hide
        // behind an earlier one.
        saveTo(dir.file("dialogue.json"));
        EXPECT_FALSE(editor->hasUnsavedEdits());
        edit();
        EXPECT_TRUE(editor->hasUnsavedEdits());
    }
    // Moving between lines is no edit.
    saveTo(dir.file("dialogue.json"));
    tap(SDLK_d);
    tap(SDLK_a);
    EXPECT_FALSE(editor->hasUnsavedEdits());

    // This line is added after the last save, so it is the unsaved change that Escape asks about
    // and that the load below drops.
    tap(SDLK_p);
    tap(SDLK_ESCAPE);
    ASSERT_NE(dynamic_cast<ExitConfirmationPrompt*>(editor->subState.get()), nullptr);
    // While the prompt is open the editor's keys do nothing; Escape cancels it.
    frames(10);
    tap(SDLK_p);
    // Two lines, not three: the P before the prompt added "coolswag", the one pressed while it was
    // open did nothing.
    EXPECT_EQ(texts(), "hey|coolswag");
    tap(SDLK_ESCAPE);
    frames(2);
    ASSERT_EQ(editor->subState, nullptr);
    // The file read back is the file as saved, with nothing unsaved.
    loadFrom(dir.file("dialogue.json"));
    EXPECT_FALSE(editor->hasUnsavedEdits());
    // The file was saved before the extra line was added, so only "hey" comes back.
    EXPECT_EQ(texts(), "hey");
    tap(SDLK_ESCAPE);
    EXPECT_NE(reach<MasterEditorMenu>(), nullptr);
}

TEST_F(DialogueEditorStateTest, LoadingKeepsThePositionAndUnknownKeysAndRefusesEmptyFiles) {
    ASSERT_NE(openEditor(), nullptr);
    // Five new lines make six with the last one selected, and A steps back to the fifth.
    for (int32_t i = 0; i < 5; ++i) tap(SDLK_p);
    tap(SDLK_a);
    ASSERT_EQ(counter(), "Line: (5 / 6) - Press A or D to scroll");

    // One list without lines, one text that is no JSON and one "dialogue" that is no list. The
    // first and the last share a message, the broken text has its own.
    const std::pair<const char*, const char*> bads[] = {{R"({"dialogue": []})", "Not a dialogue file"},
                                                        {"{oops", "Could not read the dialogue file: "},
                                                        {R"({"dialogue": 3})", "Not a dialogue file"}};
    for (const auto& [bad, message] : bads) {
        dialogtest::writeFile(dir.file("bad.json"), bad);
        // Empties the status line first, or the message of the previous round could satisfy the
        // check below.
        editor->statusLine.text()->set_text("");
        loadFrom(dir.file("bad.json"));
        EXPECT_EQ(shownError(editor->statusLine).rfind(message, 0), 0u) << shownError(editor->statusLine) << bad;
        // Neither the six lines nor the selected one may change when a file is refused.
        EXPECT_EQ(counter(), "Line: (5 / 6) - Press A or D to scroll") << bad;
    }

    // "mood" and "music" are keys the editor has no field for, and no line has a "sound". The
    // three lines differ in text so that the selected one can be told.
    dialogtest::writeFile(dir.file("three.json"), R"({"dialogue": [
        {"portrait": "bf", "expression": "talk", "text": "one", "boxState": "normal", "speed": 0.05, "mood": 7},
        {"portrait": "dad", "expression": "talk", "text": "two", "boxState": "angry", "speed": 0.1},
        {"portrait": "gf", "expression": "talk", "text": "three", "boxState": "normal", "speed": 0.05}], "music": "x"})");
    loadFrom(dir.file("three.json"));
    // The fifth of six lines has no counterpart among three. The second is selected, which agrees
    // with index 4 carried round a length of 3: 4 - 3 = 1. The panel then shows that line's text,
    // box state and speed.
    EXPECT_EQ(counter(), "Line: (2 / 3) - Press A or D to scroll");
    EXPECT_EQ(editor->lineInputText->text, "two");
    EXPECT_TRUE(editor->angryCheckbox->checked);
    EXPECT_EQ(editor->speedStepper->value, 0.1);

    saveTo(dir.file("again.json"));
    // Parsed again instead of compared as text, so the checks look only at the keys that matter
    // here.
    const rt::Value saved = rt::Json::parse(dialogtest::readFile(dir.file("again.json")));
    const rt::Array& lines = *saved.asRecord()->get("dialogue").asArray();
    EXPECT_EQ(saved.asRecord()->get("music").toString(), "x");
    EXPECT_EQ(lines.get(0).asRecord()->get("mood"), rt::Value(7));
    // Showing a line writes nothing into it.
    EXPECT_FALSE(lines.get(0).asRecord()->has("sound"));
    EXPECT_FALSE(lines.get(1).asRecord()->has("sound"));
}

TEST_F(DialogueEditorStateTest, ASavedFilePlaysInTheGamesDialogueBox) {
    ASSERT_NE(openEditor(), nullptr);
    retype(*editor->characterInputText, "dad");
    retype(*editor->lineInputText, "hello there");
    tap(SDLK_p);
    retype(*editor->lineInputText, "second line");
    // Created first because saving does not succeed in a folder that is missing.
    std::filesystem::create_directories("mods/data/song");
    saveTo((std::filesystem::current_path() / "mods/data/song/dialogue.json").string());

    const rt::Value script = DialogueBoxVorpa::parseDialogue("mods/data/song/dialogue.json");
    auto dialogueBox = rt::make<DialogueBoxVorpa>(script);
    // The box has to belong to the running state for the frames below to update it.
    game->_state->add(dialogueBox.get());
    frames(30);
    // The first line shows at once, spoken by its portrait.
    ASSERT_NE(dialogueBox->daText, nullptr);
    EXPECT_EQ(dialogueBox->daText->text, "hello there");
    ASSERT_GT(dialogueBox->arrayCharacters->length(), 0);
    EXPECT_EQ(dialogueBox->arrayCharacters->get(0).as<DialogueCharacter>()->curCharacter, "dad");
    // The whole script is still held while the first line shows, so both saved lines are counted.
    EXPECT_EQ(dialogueBox->dialogueList.asRecord()->get("dialogue").asArray()->length(), 2);
}

TEST_F(DialogueEditorStateTest, ASaveThatCannotBeWrittenShowsTheErrorAndKeepsTheLines) {
    ASSERT_NE(openEditor(), nullptr);
    // With a second line the kept list differs from the one line a new editor has, so a silent
    // reset would be noticed.
    tap(SDLK_p);
    saveTo(dir.file("missing-folder/out.json"));
    EXPECT_EQ(shownError(editor->statusLine), "Problem saving file");
    EXPECT_EQ(editor->dialogueFile->get("dialogue").asArray()->length(), 2);
    EXPECT_EQ(editor->_file, nullptr);
}

}  // namespace
