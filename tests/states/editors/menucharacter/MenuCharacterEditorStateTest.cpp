/*
 * Tests the editor for story menu characters through its keys, panel and file buttons. Arrow keys
 * and widgets change one record, which is previewed in one of three slots, and the tests compare
 * that record, the slots, the unsaved-edits flag and the files written. The helpers need
 * openEditor to have run, since they go through the pointer it sets. Saved files are compared as
 * text, and one is also loaded by the game's own menu character class.
 */
#include "states/editors/menucharacter/MenuCharacterEditorState.h"

#include <gtest/gtest.h>

#include "../EditorGame.h"
#include "backend/ui/VorpaUIButton.h"
#include "backend/ui/VorpaUITab.h"
#include "orb/animation/OrbAnimationController.h"
#include "runtime/Json.h"
#include "states/editors/MasterEditorMenu.h"
#include "states/editors/content/ExitConfirmationPrompt.h"

namespace {

// Centres of the two file buttons.
constexpr int32_t LOAD_X = 580, SAVE_X = 700, BUTTONS_Y = 490;

// The exact text of an untouched save, including the order of the keys and the short form of the
// position list. New defaults or another order in the writer have to be repeated here.
const char* const NEW_FILE =
    "{\n\t\"idle_anim\": \"M Dad Idle\",\n\t\"image\": \"Menu_Dad\",\n\t\"position\": [0, 0],\n\t\"flipX\": false,\n"
    "\t\"antialiasing\": true,\n\t\"scale\": 1,\n\t\"confirm_anim\": \"M Dad Idle\"\n}";

class MenuCharacterEditorStateTest : public EditorGame {
protected:
    MenuCharacterEditorState* openEditor() {
        editor = open(rt::make<MenuCharacterEditorState>());
        return editor;
    }
    // Fetches the slot afresh on each call, so a test never holds on to a character the editor may
    // have exchanged. The index must be 0, 1 or 2.
    MenuCharacter& slot(int32_t i) { return *editor->grpWeekCharacters->members->get(i).as<MenuCharacter>(); }
    // The radio items and the slots share their order, so the same index selects and inspects a
    // slot.
    void chooseSlot(int32_t i) { clickOn(*editor->characterTypeRadio->radios->get(i).as<VorpaUIRadioItem>()->box); }
    void saveTo(const std::string& path) {
        // Presses a fixed screen position instead of looking the button up, so moving the buttons
        // in the panel means changing the constants above.
        pressAndAnswer(SAVE_X, BUTTONS_Y, [&] { rt::deref(editor->_file).saveFileDialog_onSelect(path); });
    }
    void loadFrom(const std::string& path) {
        pressAndAnswer(LOAD_X, BUTTONS_Y, [&] { rt::deref(editor->_file).openFileDialog_onSelect(path); });
    }

    // Returns null when the label is not found. Its caller dereferences the result at once.
    VorpaUIButton* reloadButton() {
        for (const rt::Value& member : rt::deref(editor->UI_mainbox->getTab(std::string("Character"))).menu->get_members()->items)
            if (auto* button = member.as<VorpaUIButton>(); button && button->label == "Reload Char") return button;
        return nullptr;
    }

    MenuCharacterEditorState* editor = nullptr;
};

TEST_F(MenuCharacterEditorStateTest, ANewEditorShowsTheRecordInTheOpponentSlotAndSavesItsNineLines) {
    ASSERT_NE(openEditor(), nullptr);
    // The edited slot is fully opaque and the other two are dimmed to 0.2, which is how the tests
    // tell which slot holds the record.
    EXPECT_EQ(slot(0).alpha, 1);
    EXPECT_EQ(slot(1).alpha, 0.2);
    EXPECT_EQ(slot(2).alpha, 0.2);
    EXPECT_EQ(editor->txtOffsets->text, "[0,0]");
    saveTo(dir.file("dad.json"));
    EXPECT_EQ(dialogtest::readFile(dir.file("dad.json")), NEW_FILE);
    // The dialog is released after a save that worked, just as after one that failed.
    EXPECT_EQ(editor->_file, nullptr);
}

TEST_F(MenuCharacterEditorStateTest, TheProposedNameIsTheImagesLastPartInLowerCase) {
    // The text after the underscore is kept, in lower case and without spaces: "menu_BF Pixel"
    // gives "bfpixel.json". Without an underscore the whole image counts, and with nothing behind
    // it only the extension is left.
    const std::pair<const char*, const char*> cases[] = {
        {"Menu_Dad", "dad.json"}, {"menu_BF Pixel", "bfpixel.json"}, {"Thing", "thing.json"}, {"menu_", ".json"}};
    for (const auto& [image, name] : cases) EXPECT_EQ(MenuCharacterEditorState::proposedName(image), name) << image;
}

TEST_F(MenuCharacterEditorStateTest, ArrowKeysMoveTheOffsetOncePerPress) {
    ASSERT_NE(openEditor(), nullptr);
    // Left adds 1 to x, or 10 with Shift, so the two presses give 1 and then 11. Down takes 1 from
    // y. The sprite's offset has to match the text.
    tap(SDLK_LEFT);
    EXPECT_EQ(editor->txtOffsets->text, "[1,0]");
    keys("<S-left>");
    EXPECT_EQ(editor->txtOffsets->text, "[11,0]");
    tap(SDLK_DOWN);
    EXPECT_EQ(editor->txtOffsets->text, "[11,-1]");
    EXPECT_EQ(slot(0).offset->x, 11);
    EXPECT_EQ(slot(0).offset->y, -1);
    EXPECT_TRUE(editor->hasUnsavedEdits());
    // Held down, an arrow moves once.
    sdlKey(true, SDLK_UP);
    // Ten frames with the key down must count as one press, so y goes from -1 to 0 and no further.
    frames(10);
    sdlKey(false, SDLK_UP);
    EXPECT_EQ(editor->txtOffsets->text, "[11,0]");
    tap(SDLK_ESCAPE);
    ASSERT_NE(dynamic_cast<ExitConfirmationPrompt*>(editor->subState.get()), nullptr);
}

TEST_F(MenuCharacterEditorStateTest, EachArrowMarksTheFileChangedAndASaveClearsIt) {
    ASSERT_NE(openEditor(), nullptr);
    // The moves add up over the rounds: x is 1 - 10 = -9 and y is 1 - 10 = -9, which the saved
    // position is checked against below.
    for (const char* press : {"<left>", "<S-right>", "<up>", "<S-down>"}) {
        SCOPED_TRACE(press);
        // Saving first in each round means that the flag can be set only by the arrow under test.
        saveTo(dir.file("saved.json"));
        EXPECT_FALSE(editor->hasUnsavedEdits());
        keys(press);
        EXPECT_TRUE(editor->hasUnsavedEdits());
    }
    tap(SDLK_ESCAPE);
    ASSERT_NE(dynamic_cast<ExitConfirmationPrompt*>(editor->subState.get()), nullptr);
    // Escape once the prompt has settled cancels it; saved, the editor leaves at once.
    frames(10);
    tap(SDLK_ESCAPE);
    frames(2);
    ASSERT_EQ(editor->subState, nullptr);
    // The last arrow of the loop came after its save, so another save is needed before Escape can
    // leave without asking.
    saveTo(dir.file("saved.json"));
    EXPECT_NE(dialogtest::readFile(dir.file("saved.json")).find("\"position\": [-9, -9]"), std::string::npos);
    tap(SDLK_ESCAPE);
    EXPECT_NE(reach<MasterEditorMenu>(), nullptr);
}

TEST_F(MenuCharacterEditorStateTest, TheSlotChoiceMovesTheRecordAndSpacePlaysConfirmOnlyForBoyfriend) {
    ASSERT_NE(openEditor(), nullptr);
    chooseSlot(2);
    EXPECT_EQ(editor->characterTypeRadio->checked, 2);
    EXPECT_EQ(slot(0).alpha, 0.2);
    EXPECT_EQ(slot(2).alpha, 1);
    // The slot that lost the record shows "dad", its own character, again.
    EXPECT_EQ(slot(0).character, "dad");
    // With slot 2 chosen Space must not start the confirm animation in slot 1, which stays idle.
    tap(SDLK_SPACE);
    EXPECT_EQ(slot(1).animation->get_name(), std::optional<std::string>("idle"));

    chooseSlot(1);
    retype(*editor->imageInputText, "Menu_Bf");
    retype(*editor->idleInputText, "M Bf Idle");
    retype(*editor->confirmInputText, "M Bf Confirm");
    // The typing above set the flag. It is cleared so that the last check shows that neither the
    // reload nor Space counts as an edit.
    editor->set_unsavedProgress(false);
    // The preview follows the fields on a reload.
    EXPECT_NE(slot(1).graphic->key.value_or("").find("Menu_Dad"), std::string::npos);
    // Until now the slot still has the old image, as the check before shows. The reload rebuilds
    // the preview from the fields, which also gives it the "confirm" animation needed next.
    clickOn(*reloadButton());
    EXPECT_NE(slot(1).graphic->key.value_or("").find("Menu_Bf"), std::string::npos);
    ASSERT_NE(slot(1).animation->getByName("confirm"), nullptr);
    tap(SDLK_SPACE);
    EXPECT_EQ(slot(1).animation->get_name(), std::optional<std::string>("confirm"));
    // Long enough for the confirm animation to end and the slot to fall back to idle by itself.
    frames(240);
    EXPECT_EQ(slot(1).animation->get_name(), std::optional<std::string>("idle"));
    EXPECT_FALSE(editor->hasUnsavedEdits());
}

TEST_F(MenuCharacterEditorStateTest, PanelEditsChangeTheRecordAndMakeEscapeAsk) {
    ASSERT_NE(openEditor(), nullptr);
    retype(*editor->imageInputText, "Menu_Vira");
    EXPECT_EQ(editor->characterFile->get("image").toString(), "Menu_Vira");
    EXPECT_TRUE(editor->hasUnsavedEdits());
    clickOn(*editor->flipXCheckbox->box);
    // The checkbox acts on the record and on the sprite at once, without a reload.
    EXPECT_EQ(editor->characterFile->get("flipX"), rt::Value(true));
    EXPECT_TRUE(slot(0).flipX);
    clickOn(*editor->scaleStepper->buttonPlus);
    // One press adds 0.05 to the default 1. The sum is a rounded binary fraction, so the
    // comparison allows for a tiny difference.
    EXPECT_DOUBLE_EQ(editor->characterFile->get("scale").toFloat(), 1.05);
    EXPECT_DOUBLE_EQ(slot(0).scale->x, 1.05);

    tap(SDLK_ESCAPE);
    ASSERT_NE(dynamic_cast<ExitConfirmationPrompt*>(editor->subState.get()), nullptr);
}

TEST_F(MenuCharacterEditorStateTest, ASavedFileLoadsInTheStoryMenusCharacter) {
    // The mod is set up and made current before the editor opens, because the character is later
    // found by name in the current mod's folder.
    write("mods/mymod/pack.json", "{}");
    Mods::currentModDirectory = "mymod";
    std::filesystem::create_directories("mods/mymod/images/menucharacters");
    ASSERT_NE(openEditor(), nullptr);
    retype(*editor->imageInputText, "Menu_Bf");
    retype(*editor->idleInputText, "M Bf Idle");
    clickOn(*editor->flipXCheckbox->box);
    // Shift+left gives x 10 and up gives y 1, the offsets the loaded character must show.
    keys("<S-left><up>");
    saveTo((std::filesystem::current_path() / "mods/mymod/images/menucharacters/edited.json").string());

    // A separate character built from the file's name, so its flip, offset and idle animation come
    // from the file and not from the editor.
    auto shown = rt::make<MenuCharacter>(0, std::string("edited"));
    EXPECT_TRUE(shown->flipX);
    EXPECT_EQ(shown->offset->x, 10);
    EXPECT_EQ(shown->offset->y, 1);
    EXPECT_NE(shown->animation->getByName("idle"), nullptr);
}

TEST_F(MenuCharacterEditorStateTest, ALoadedFileFillsThePanelAndABadOneChangesNothing) {
    ASSERT_NE(openEditor(), nullptr);
    // Kept so that each refused file can be shown to leave the very same record in place.
    const rt::Ref<rt::Record> original = editor->characterFile;
    // Broken text has a message of its own. A record without the needed keys and a bare number are
    // both valid JSON, but neither is a menu character.
    const std::pair<const char*, const char*> bads[] = {{"{broken", "Could not read the menu character file: "},
                                                        {R"({"idle_anim": "a"})", "Not a menu character file"},
                                                        {"3", "Not a menu character file"}};
    for (const auto& [bad, message] : bads) {
        SCOPED_TRACE(bad);
        dialogtest::writeFile(dir.file("bad.json"), bad);
        // Two of the files give the same message, so the old one is wiped before each load.
        editor->statusLine.text()->set_text("");
        loadFrom(dir.file("bad.json"));
        EXPECT_EQ(shownError(editor->statusLine).rfind(message, 0), 0u) << shownError(editor->statusLine);
        EXPECT_EQ(editor->characterFile, original);
        EXPECT_EQ(editor->imageInputText->text, "Menu_Dad");
    }
    // Leaves out "flipX" and "antialiasing" and carries an unknown key, to show what a load
    // followed by a save does with them.
    dialogtest::writeFile(dir.file("mom.json"), R"({"image": "Menu_mom", "idle_anim": "M Mom Idle", "confirm_anim": "M Mom Idle",
        "scale": 0.5, "position": [-10, 5], "extra": 1})");
    loadFrom(dir.file("mom.json"));
    EXPECT_EQ(editor->imageInputText->text, "Menu_mom");
    EXPECT_EQ(editor->idleInputText->text, "M Mom Idle");
    EXPECT_EQ(editor->scaleStepper->value, 0.5);
    EXPECT_EQ(editor->txtOffsets->text, "[-10,5]");
    // Filling the panel from a file sets the same widgets a user would, yet must not count as an
    // edit.
    EXPECT_FALSE(editor->hasUnsavedEdits());
    saveTo(dir.file("again.json"));
    // The keys come back in the order of the loaded file, "extra" survives and the left out ones
    // are not added.
    EXPECT_EQ(dialogtest::readFile(dir.file("again.json")),
              "{\n\t\"image\": \"Menu_mom\",\n\t\"idle_anim\": \"M Mom Idle\",\n\t\"confirm_anim\": \"M Mom Idle\",\n"
              "\t\"scale\": 0.5,\n\t\"position\": [-10, 5],\n\t\"extra\": 1\n}");
}

TEST_F(MenuCharacterEditorStateTest, ASaveThatCannotBeWrittenShowsTheErrorAndKeepsTheEdits) {
    ASSERT_NE(openEditor(), nullptr);
    retype(*editor->imageInputText, "Menu_kept");
    // The folder does not exist, so the write fails. The typed image has to stay in the record so
    // that the user can save again elsewhere.
    saveTo(dir.file("missing-folder/out.json"));
    EXPECT_EQ(shownError(editor->statusLine), "Problem saving file");
    EXPECT_EQ(editor->characterFile->get("image").toString(), "Menu_kept");
    EXPECT_EQ(editor->_file, nullptr);
}

}  // namespace
