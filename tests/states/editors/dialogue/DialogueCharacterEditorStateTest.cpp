/*
 * Drives the dialogue portrait editor with simulated clicks, typing and key presses, then checks
 * the portrait's JSON record, the widgets on screen and the unsaved-edits flag. A test starts with
 * openEditor, because the other helpers work through the editor pointer it stores. Edits travel
 * from a widget into the record, a save writes the record to disk, and a load replaces it and
 * refills the widgets. File dialogs are answered by calling their select handler directly with a
 * path. Two tests go past the editor: one builds the game's own portrait from a saved file, the
 * other compares camera and member order.
 */
#include "states/editors/dialogue/DialogueCharacterEditorState.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "../EditorGame.h"
#include "backend/ui/VorpaUIButton.h"
#include "backend/ui/VorpaUICheckBox.h"
#include "backend/ui/VorpaUITab.h"
#include "cutscenes/DialogueBoxVorpa.h"
#include "orb/OrbG.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/system/frontEnds/CameraFrontEnd.h"
#include "platform/app/Clipboard.h"
#include "runtime/Json.h"
#include "states/editors/MasterEditorMenu.h"
#include "states/editors/content/ExitConfirmationPrompt.h"

namespace {

// The pointer below stays null until openEditor has run, and button, showTab, expressions and
// saveTo dereference it without a check.
class DialogueCharacterEditorStateTest : public EditorGame {
protected:
    DialogueCharacterEditorState* openEditor() {
        editor = open(rt::make<DialogueCharacterEditorState>());
        return editor;
    }
    VorpaUIButton& button(const char* tab, const std::string& label) {
        // Looks the button up by its label among the tab's members, so a test does not depend on
        // where the button is laid out. A label that is not found throws, which ends the test with
        // a readable reason instead of a null dereference.
        for (const rt::Value& member : rt::deref(editor->UI_mainbox->getTab(std::string(tab))).menu->get_members()->items)
            if (auto* b = member.as<VorpaUIButton>(); b && b->label == label) return *b;
        throw std::runtime_error("no button " + label);
    }
    void showTab(const char* name) {
        // The frame after the switch lets the editor react to the new tab before the test looks at
        // it or clicks on it.
        editor->UI_mainbox->set_selectedName(std::string(name));
        frame();
    }
    // The expressions of the record as "anim:loop:idle" joined by "|".
    std::string expressions() {
        std::string out;
        // Reads the live record and not the drop-down or the text fields, so it shows what a save
        // would write. Two expressions come out as "talk:bf talk:bf idle|calm:bf idle:bf idle".
        for (const rt::Value& value : editor->character->jsonFile.asRecord()->get("animations").asArray()->items) {
            const rt::Record& entry = *value.asRecord();
            out += (out.empty() ? "" : "|") + entry.get("anim").toString() + ":" + entry.get("loop_name").toString() + ":" +
                   entry.get("idle_name").toString();
        }
        return out;
    }
    void saveTo(const std::string& path) {
        VorpaUIButton& save = button("Character", "Save Character");
        // Presses 40 pixels right of and 10 below the button's top left corner. The lambda reads
        // _file when it runs, not when it is built, since the dialog belongs to the press that
        // comes before the answer.
        pressAndAnswer(static_cast<int32_t>(save.x + 40), static_cast<int32_t>(save.y + 10),
                       [&] { rt::deref(editor->_file).saveFileDialog_onSelect(path); });
    }

    DialogueCharacterEditorState* editor = nullptr;
};

TEST_F(DialogueCharacterEditorStateTest, ExpressionsAreAddedUpdatedAndRemovedThroughTheAnimationsTab) {
    ASSERT_NE(openEditor(), nullptr);
    EXPECT_EQ(expressions(), "talk:bf talk:bf idle");
    showTab("Animations");
    // The ghost is half visible on this tab; on the Character tab its alpha is 0, as the offset
    // test below checks.
    EXPECT_EQ(editor->ghostLoop->alpha, 0.6);
    EXPECT_EQ(editor->tipText->text, DialogueCharacterEditorState::TIP_TEXT_OFFSET);

    // The spaces around the name must not reach the record: the expectation below has "calm"
    // without them.
    retype(*editor->animationInputText, " calm ");
    retype(*editor->loopInputText, "bf idle");
    retype(*editor->idleInputText, "bf idle");
    clickOn(button("Animations", "Add/Update"));
    EXPECT_EQ(expressions(), "talk:bf talk:bf idle|calm:bf idle:bf idle");
    // The list of names has to grow along with the record, here from one entry to two.
    EXPECT_EQ(editor->animationArray->length(), 2);

    // The same name updates only the names and keeps the offsets.
    editor->character->jsonFile.asRecord()->get("animations").asArray()->get(0).asRecord()->set(
        "loop_offsets", rt::Value(rt::make<rt::Array>(std::initializer_list<rt::Value>{5, 6})));
    // An existing name makes the same button update instead of add. The result still has two
    // entries, and only the loop name of the first has changed from "bf talk" to "bf idle".
    retype(*editor->animationInputText, "talk");
    retype(*editor->loopInputText, "bf idle");
    clickOn(button("Animations", "Add/Update"));
    EXPECT_EQ(expressions(), "talk:bf idle:bf idle|calm:bf idle:bf idle");
    EXPECT_EQ(rt::Json::stringify(editor->character->jsonFile.asRecord()->get("animations").asArray()->get(0).asRecord()->get("loop_offsets")),
              "[5,6]");

    // Remove goes by the name in the text field, so "calm" is typed again after "talk" was
    // updated.
    retype(*editor->animationInputText, "calm");
    clickOn(button("Animations", "Remove"));
    EXPECT_EQ(expressions(), "talk:bf idle:bf idle|calm:bf idle:bf idle") << "the removal asks first";
    // Until the question is accepted the record keeps both entries; accepting it drops "calm" and
    // empties the name field.
    acceptDropping();
    EXPECT_EQ(expressions(), "talk:bf idle:bf idle");
    EXPECT_EQ(editor->animationInputText->text, "");
    EXPECT_TRUE(editor->hasUnsavedEdits());
}

TEST_F(DialogueCharacterEditorStateTest, OffsetKeysMoveTheSelectedExpressionAndTheRedGhost) {
    ASSERT_NE(openEditor(), nullptr);
    showTab("Animations");
    // A moves the loop offset by one per tap, so three taps give 3. Shift with an arrow moves the
    // idle offset by ten, and left counts as positive x. Each pair of keys touches its own ghost
    // and leaves the other alone.
    for (int32_t i = 0; i < 3; ++i) tap(SDLK_a);
    EXPECT_EQ(editor->offsetLoopText->text, "Loop: [3,0]");
    keys("<S-left>");
    EXPECT_EQ(editor->offsetIdleText->text, "Idle: [10,0]");
    EXPECT_EQ(editor->ghostLoop->offset->x, 3);
    EXPECT_EQ(editor->ghostIdle->offset->x, 10);
    // H hides the loop ghost and brings the idle ghost to full alpha, so one pose can be judged by
    // itself.
    tap(SDLK_h);
    EXPECT_FALSE(editor->ghostLoop->visible);
    EXPECT_EQ(editor->ghostIdle->alpha, 1);
    EXPECT_TRUE(editor->hasUnsavedEdits());
    showTab("Character");
    EXPECT_EQ(editor->ghostLoop->alpha, 0);
    tap(SDLK_ESCAPE);
    // With offsets unsaved, Escape must open the prompt as a substate instead of leaving.
    ASSERT_NE(dynamic_cast<ExitConfirmationPrompt*>(editor->subState.get()), nullptr);
}

TEST_F(DialogueCharacterEditorStateTest, EveryEditMarksThePortraitAndASaveOrALoadClearsIt) {
    ASSERT_NE(openEditor(), nullptr);
    const std::string saved = dir.file("bf.json");
    // Wraps an edit so that it runs on the Animations tab and ends back on Character, where the
    // next saveTo presses its button. The edit is captured by value because the returned closure
    // is called long after the argument it came from is gone; a reference would dangle.
    auto onAnimations = [&](const std::function<void()>& edit) {
        return [&, edit] {
            showTab("Animations");
            edit();
            showTab("Character");
        };
    };
    // The entries share one editor and run in order: "remove" needs the "calm" that "add" put in,
    // and the later checks rely on the side and x set here.
    const std::pair<const char*, std::function<void()>> edits[] = {
        {"side", [&] { clickOn(*editor->characterTypeRadio->radios->get(1).as<VorpaUIRadioItem>()->box); }},
        {"x", [&] { clickOn(*editor->xStepper->buttonPlus); }},
        {"scale", [&] { clickOn(*editor->scaleStepper->buttonMinus); }},
        {"image", [&] { retype(*editor->imageInputText, "dadPortrait"); }},
        {"add", onAnimations([&] {
             retype(*editor->animationInputText, "calm");
             clickOn(button("Animations", "Add/Update"));
         })},
        {"loop offset", onAnimations([&] { tap(SDLK_a); })},
        {"idle offset", onAnimations([&] { keys("<S-up>"); })},
        {"remove", onAnimations([&] {
             retype(*editor->animationInputText, "calm");
             clickOn(button("Animations", "Remove"));
             acceptDropping();
         })},
    };
    for (const auto& [name, edit] : edits) {
        SCOPED_TRACE(name);
        // Saving before each edit clears the flag, so the flag seen afterwards can come only from
        // the edit named in the trace.
        saveTo(saved);
        EXPECT_FALSE(editor->hasUnsavedEdits());
        edit();
        EXPECT_TRUE(editor->hasUnsavedEdits());
    }
    // The side already chosen, W and S, the camera and the tabs change nothing in the file.
    saveTo(saved);
    clickOn(*editor->characterTypeRadio->radios->get(1).as<VorpaUIRadioItem>()->box);
    keys("swjq");
    showTab("Animations");
    showTab("Character");
    EXPECT_FALSE(editor->hasUnsavedEdits());

    // Leaves an unsaved change on top of the saved file: x was saved as 10 after one press in the
    // table, and this second press moves it on.
    clickOn(*editor->xStepper->buttonPlus);
    tap(SDLK_ESCAPE);
    ASSERT_NE(dynamic_cast<ExitConfirmationPrompt*>(editor->subState.get()), nullptr);
    // While the prompt is open the editor's keys do nothing; Escape cancels it.
    frames(10);
    // R and Shift+K go to the prompt, not to the editor, so the group must still be at y 0.
    tap(SDLK_r);
    keys("<S-k>");
    EXPECT_EQ(editor->mainGroup->y, 0);
    tap(SDLK_ESCAPE);
    // The prompt needs a moment to close before the substate can be expected to be null.
    frames(2);
    ASSERT_EQ(editor->subState, nullptr);
    VorpaUIButton& load = button("Character", "Load Character");
    pressAndAnswer(static_cast<int32_t>(load.x + 40), static_cast<int32_t>(load.y + 10),
                   [&] { rt::deref(editor->_file).openFileDialog_onSelect(saved); });
    // The cancelled prompt left the x change unsaved, so the load asks before it drops it.
    acceptDropping();
    EXPECT_FALSE(editor->hasUnsavedEdits());
    // The file still has the single step of 10, so the second press is gone, and the side is the
    // "center" picked by the first edit in the table.
    EXPECT_EQ(editor->xStepper->value, 10);
    EXPECT_EQ(editor->character->jsonFile.asRecord()->get("dialogue_pos").toString(), "center");
    tap(SDLK_ESCAPE);
    EXPECT_NE(reach<MasterEditorMenu>(), nullptr);
}

TEST_F(DialogueCharacterEditorStateTest, NamesAndClipboardText) {
    // The name is the part before the underscore, in lower case and without spaces: "Bf_Happy
    // Face" gives "bf.json". An empty image leaves just the extension.
    const std::pair<const char*, const char*> names[] = {{"Bf_Happy Face", "bf.json"}, {"my portrait", "myportrait.json"}, {"", ".json"}};
    for (const auto& [image, name] : names) EXPECT_EQ(DialogueCharacterEditorState::proposedName(image), name);
    ASSERT_NE(openEditor(), nullptr);
    // The line break in the clipboard is dropped when pasting, giving "ab". A capital V at the end
    // of the given text is taken off first, so "xV" becomes "xab", while "xy" keeps both letters.
    platform::Clipboard::setText("a\nb");
    EXPECT_EQ(editor->ClipboardAdd(""), "ab");
    EXPECT_EQ(editor->ClipboardAdd("xV"), "xab");
    EXPECT_EQ(editor->ClipboardAdd("xy"), "xyab");
}

TEST_F(DialogueCharacterEditorStateTest, ASavedPortraitShowsInTheGamesDialogue) {
    ASSERT_NE(openEditor(), nullptr);
    clickOn(*editor->characterTypeRadio->radios->get(1).as<VorpaUIRadioItem>()->box);
    EXPECT_EQ(editor->character->jsonFile.asRecord()->get("dialogue_pos").toString(), "center");
    // The sample bubble has to follow the chosen side, not just the record.
    EXPECT_EQ(editor->box->animation->get_name(), std::optional<std::string>("center"));
    clickOn(*editor->xStepper->buttonPlus);
    EXPECT_TRUE(editor->hasUnsavedEdits());
    // The folder must exist before the save, since a save into a missing folder fails. It lies
    // under the current directory, where the game's portrait class looks the name up.
    std::filesystem::create_directories("mods/images/dialogue");
    saveTo((std::filesystem::current_path() / "mods/images/dialogue/edited.json").string());

    // Built from the name alone, so its side, position and expressions can come only from the
    // saved file. The x of 10 is the one press on the stepper.
    auto portrait = rt::make<DialogueCharacter>(0, 0, std::string("edited"));
    EXPECT_EQ(portrait->side(), "center");
    EXPECT_EQ(portrait->positionX(), 10);
    EXPECT_TRUE(portrait->dialogueAnimations->exists("talk"));

    // Saved, the editor leaves at once.
    tap(SDLK_ESCAPE);
    EXPECT_NE(reach<MasterEditorMenu>(), nullptr);
}

TEST_F(DialogueCharacterEditorStateTest, ALoadedFileReplacesThePortraitAndOneWithoutASideChangesNothing) {
    ASSERT_NE(openEditor(), nullptr);
    // Kept to compare with after the two refused loads, which must leave the portrait as it was.
    const rt::Value original = editor->character->jsonFile;
    auto load = [&](const std::string& path) {
        // The trailing underscore keeps the variable from hiding the button method, which its own
        // initializer calls.
        VorpaUIButton& button_ = button("Character", "Load Character");
        pressAndAnswer(static_cast<int32_t>(button_.x + 40), static_cast<int32_t>(button_.y + 10),
                       [&] { rt::deref(editor->_file).openFileDialog_onSelect(path); });
    };
    dialogtest::writeFile(dir.file("bad.json"), R"({"image": "dadPortrait"})");
    // Readable JSON that lacks the side is refused as a whole: the image it names must not be
    // taken over either.
    load(dir.file("bad.json"));
    EXPECT_EQ(editor->character->jsonFile, original);
    // rfind with position 0 matches only at the start, so this checks how the message begins and
    // leaves the rest free. The full text is printed on failure.
    EXPECT_EQ(shownError(editor->statusLine).rfind("Not a portrait file", 0), 0u) << shownError(editor->statusLine);
    dialogtest::writeFile(dir.file("broken.json"), "{nope");
    load(dir.file("broken.json"));
    EXPECT_EQ(editor->character->jsonFile, original);
    EXPECT_EQ(shownError(editor->statusLine).rfind("Could not read the portrait file: ", 0), 0u) << shownError(editor->statusLine);

    // Its image, scale and position differ from a new portrait's, so the fields can show these
    // values only if the load refilled them. Radio 0 stands for "left", which also flips the
    // bubble.
    dialogtest::writeFile(dir.file("dad.json"), R"({"image": "dadPortrait", "dialogue_pos": "left", "scale": 2,
        "position": [4, 5], "animations": [{"anim": "talk", "loop_name": "dad talk", "idle_name": "dad idle"}]})");
    load(dir.file("dad.json"));
    EXPECT_EQ(editor->imageInputText->text, "dadPortrait");
    EXPECT_EQ(editor->scaleStepper->value, 2);
    EXPECT_EQ(editor->yStepper->value, 5);
    EXPECT_EQ(editor->characterTypeRadio->checked, 0);
    EXPECT_TRUE(editor->box->flipX);
    EXPECT_FALSE(editor->hasUnsavedEdits());
}

TEST_F(DialogueCharacterEditorStateTest, ASaveThatCannotBeWrittenShowsTheErrorAndKeepsThePortrait) {
    ASSERT_NE(openEditor(), nullptr);
    const rt::Value original = editor->character->jsonFile;
    // The text is taken too, because original can share its record with the editor; a change made
    // inside that record would alter both sides of the comparison above it.
    const std::string before = rt::Json::stringify(original);
    // Nothing creates this folder, so the write fails. The dialog must be let go of even then, as
    // the null _file shows.
    saveTo(dir.file("missing-folder/out.json"));
    EXPECT_EQ(shownError(editor->statusLine), "Problem saving file");
    EXPECT_EQ(editor->character->jsonFile, original);
    EXPECT_EQ(rt::Json::stringify(editor->character->jsonFile), before);
    EXPECT_EQ(editor->_file, nullptr);
}

// The sample bubble and its line lie under the panels: the game camera draws them and the HUD
// camera, stacked above it, draws the panels and every widget on their pages.
TEST_F(DialogueCharacterEditorStateTest, TheSpeechBubbleAndItsLineAreDrawnUnderThePanels) {
    ASSERT_NE(openEditor(), nullptr);
    // Gives the position of an item in a list, or -1 when it is not there.
    const auto at = [](const rt::Array& list, const rt::Value& item) {
        const auto found = std::find(list.items.begin(), list.items.end(), item);
        return found == list.items.end() ? -1 : static_cast<int32_t>(found - list.items.begin());
    };
    const rt::Value game(editor->camGame), hud(editor->camHUD);
    const rt::Array& stack = *OrbG::cameras->list;
    // Has to come before the order check: a missing camera would give -1, which is less than any
    // real position and would pass.
    ASSERT_GE(at(stack, game), 0);
    EXPECT_LT(at(stack, game), at(stack, hud));
    // Returns the object's camera only when it has exactly one. With none or several it returns an
    // empty value, so an object drawn twice fails the comparison as well.
    const auto drawnBy = [](OrbBasic& object) {
        const rt::Ref<rt::Array> cameras = object.get_cameras();
        return cameras && cameras->length() == 1 ? cameras->get(0) : rt::Value();
    };

    // The letters are objects of their own inside the text, so the camera has to reach them and
    // not just the group.
    OrbBasic& firstLetter = rt::deref(editor->daText->get_members()->get(0).as<OrbBasic>());
    for (OrbBasic* preview : std::initializer_list<OrbBasic*>{editor->box.get(), editor->daText.get(), &firstLetter})
        EXPECT_EQ(drawnBy(*preview), game);
    const rt::Array& hudMembers = *editor->hudGroup->get_members();
    // Both sit in hudGroup, although the game camera is the one that draws them.
    EXPECT_GE(at(hudMembers, rt::Value(editor->box)), 0);
    EXPECT_GE(at(hudMembers, rt::Value(editor->daText)), 0);
    // Takes the two panels and three widgets that lie inside the pages, since a widget with
    // another camera would part from its panel.
    for (OrbBasic* panel : std::initializer_list<OrbBasic*>{editor->UI_typebox.get(), editor->UI_mainbox.get(),
                                                           editor->characterTypeRadio.get(), editor->animationDropDown.get(),
                                                           editor->imageInputText.get()})
        EXPECT_EQ(drawnBy(*panel), hud);

    // Within the state, too, the bubble's group comes before the panels.
    const rt::Array& members = *editor->members;
    EXPECT_LT(at(members, rt::Value(editor->hudGroup)), at(members, rt::Value(editor->UI_typebox)));
    EXPECT_LT(at(members, rt::Value(editor->UI_typebox)), at(members, rt::Value(editor->UI_mainbox)));
}

}  // namespace
