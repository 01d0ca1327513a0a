/*
 * Opens the note splash editor in a test game, works it with clicks and keys, and compares the
 * skin record in `config`, the text on screen and the saved files with what was done. Tests that
 * touch the editor start with openEditor(), which fills the `editor` pointer that the lookup
 * helpers read without a check. Edits go from a widget into `config`; skinText() turns that record
 * into the text that Save writes. The skin name and the splash configs are static and outlive a
 * test, so the fixture resets both around each one. Text skin conversion is tested through the
 * static parseTxt() with no editor open.
 */
#include "states/editors/notesplash/NoteSplashEditorState.h"

#include <gtest/gtest.h>

#include <functional>

#include "../../../backend/ui/DropDownChoice.h"
#include "../EditorGame.h"
#include "backend/ui/VorpaUITab.h"
#include "objects/Note.h"
#include "runtime/Json.h"
#include "states/editors/MasterEditorMenu.h"
#include "states/editors/content/ExitConfirmationPrompt.h"
#include "states/editors/notesplash/NoteSplashEditorHelpSubState.h"

namespace {

class NoteSplashEditorStateTest : public EditorGame {
protected:
    void SetUp() override {
        EditorGame::SetUp();
        // Statics keep their values between tests in one process: a skin name left here would
        // change which skin the next editor opens, and a cached config would hide the file a test
        // has just written.
        NoteSplashEditorState::imageSkin = std::nullopt;
        NoteSplash::configs->clear();
    }
    void TearDown() override {
        // Reset again on the way out, so that suites with other fixtures do not inherit this
        // test's skin.
        NoteSplashEditorState::imageSkin = std::nullopt;
        NoteSplash::configs->clear();
        EditorGame::TearDown();
    }
    // May be called several times in one test; each call replaces `editor`, so widget pointers
    // taken from the previous editor must not be used afterwards.
    NoteSplashEditorState* openEditor() {
        editor = open(rt::make<NoteSplashEditorState>());
        return editor;
    }
    // Finds the index-th widget of type W in a tab, counting only matches in member order: index 0
    // for a check box is the first check box, whatever labels stand before it. Numeric steppers
    // are passed over because they are input texts too and would shift the count of the plain
    // fields. Null when the tab has fewer matches.
    template <class W>
    W* member(VorpaUIBox& box, const char* tab, int32_t index) {
        int32_t seen = 0;
        for (const rt::Value& value : rt::deref(box.getTab(std::string(tab))).menu->get_members()->items)
            if (auto* widget = value.as<W>(); widget && !value.as<VorpaUINumericStepper>() && seen++ == index) return widget;
        return nullptr;
    }
    // Looks at the tab's direct members only. It returns a reference, so a missing label throws,
    // which gtest reports as a failure of the running test.
    VorpaUIButton& propertiesButton(const std::string& label) {
        for (const rt::Value& value : rt::deref(editor->properUI->getTab(std::string("Properties"))).menu->get_members()->items)
            if (auto* b = value.as<VorpaUIButton>(); b && b->label == label) return *b;
        throw std::runtime_error("no button " + label);
    }
    // The fields of the "Animation" panel: name, prefix, indices.
    VorpaUIInputText& field(int32_t index) { return rt::deref(member<VorpaUIInputText>(*editor->UI, "Animation", index)); }
    // Reads through `config` again on each call, because Template and Reload Image can put another
    // record there; do not hold the pointer across such a step.
    rt::Record* animation(const std::string& name) {
        return rt::getField(editor->config, "animations").asRecord()->get(rt::Name(name)).asRecord();
    }

    void choose(VorpaUIDropDownMenu& menu, const std::string& label) { chooseOption(*this, menu, label); }

    NoteSplashEditorState* editor = nullptr;
};

// The three rounds reuse the name "mine", so the second and third press of the button rewrite the
// entry that the first one made.
TEST_F(NoteSplashEditorStateTest, IndicesAreTakenOnlyAsACommaSeparatedList) {
    ASSERT_NE(openEditor(), nullptr);
    EXPECT_EQ(editor->imageInputText->text, "noteSplashes/noteSplashes");
    struct Case {
        const char* typed;
        const char* stored;
    };
    // A text without a comma is not taken as a list, so "5" stores []. In a list the parts that
    // are no number are dropped: "5,x,7" stores [5,7].
    for (const Case& c : {Case{"5,6", "[5,6]"}, Case{"5", "[]"}, Case{"5,x,7", "[5,7]"}}) {
        retype(field(0), "mine");
        retype(field(1), "note splash red 1");
        retype(field(2), c.typed);
        clickOn(*editor->addButton);
        ASSERT_NE(animation("mine"), nullptr);
        EXPECT_EQ(rt::Json::stringify(animation("mine")->get("indices")), c.stored) << c.typed;
    }
    EXPECT_EQ(editor->curAnim, std::optional<std::string>("mine"));
    // Gives the editor one more update, in which the button can notice that the typed name now
    // exists, before its label is read.
    frame();
    EXPECT_EQ(editor->addButton->label, "Update");
}

TEST_F(NoteSplashEditorStateTest, ArrowKeysMoveTheCurrentOffsetsAndCtrlCopiesAndPastes) {
    ASSERT_NE(openEditor(), nullptr);
    retype(field(0), "mine");
    retype(field(1), "note splash red 1");
    clickOn(*editor->addButton);
    // Left adds 1 to the first offset and Up with Shift adds 10 to the second, so a new animation
    // goes from [0,0] to [1,10].
    tap(SDLK_LEFT);
    keys("<S-up>");
    EXPECT_EQ(rt::Json::stringify(animation("mine")->get("offsets")), "[1,10]");
    frame();
    // Nothing has been copied yet, so the copied pair still reads zeros beside the moved current
    // one.
    EXPECT_EQ(editor->curText->text, "Copied Offsets: [0, 0]\nCurrent Animation: mine ([1, 10])");
    // Copy, reset, paste: the reset to [0,0] in between shows that the final [1,10] comes from the
    // copy and not from offsets that were left alone.
    keys("<C-c>");
    keys("<C-r>");
    EXPECT_EQ(rt::Json::stringify(animation("mine")->get("offsets")), "[0,0]");
    keys("<C-v>");
    EXPECT_EQ(rt::Json::stringify(animation("mine")->get("offsets")), "[1,10]");
}

TEST_F(NoteSplashEditorStateTest, ASavedSkinIsUsedByTheGamesSplashes) {
    ASSERT_NE(openEditor(), nullptr);
    // Template empties the animations first, so the saved skin must end up with exactly the one
    // entry added below.
    clickOn(propertiesButton("Template"));
    EXPECT_EQ(rt::Json::stringify(rt::getField(editor->config, "animations")), "{}");
    retype(field(0), "purple");
    retype(field(1), "note splash purple 1");
    clickOn(*editor->addButton);
    // The splash finds its skin by base name, so the image name typed here, the copied .png and
    // .xml and the saved .json all have to be called editedSplash.
    retype(*editor->imageInputText, "editedSplash");
    std::filesystem::create_directories("mods/images");
    std::filesystem::copy_file(std::string(BUILD_OUTPUT_DIR) + "/assets/shared/images/noteSplashes/noteSplashes.png",
                               "mods/images/editedSplash.png");
    std::filesystem::copy_file(std::string(BUILD_OUTPUT_DIR) + "/assets/shared/images/noteSplashes/noteSplashes.xml",
                               "mods/images/editedSplash.xml");
    VorpaUIButton& save = propertiesButton("Save");
    // The point 40, 10 from the button's corner lies on the button. The callback stands for the
    // user: it hands the chosen path straight to the pending dialog's select handler.
    pressAndAnswer(static_cast<int32_t>(save.x + 40), static_cast<int32_t>(save.y + 10), [&] {
        rt::deref(editor->_file).saveFileDialog_onSelect((std::filesystem::current_path() / "mods/images/editedSplash.json").string());
    });
    // The editor lets go of the dialog once the answer is handled; a dialog still held here would
    // mean the save had not finished.
    EXPECT_EQ(editor->_file, nullptr);

    // Without this the new splash could take a config cached earlier instead of reading the file
    // just saved.
    NoteSplash::configs->clear();
    auto splash = rt::make<NoteSplash>(0, 0, std::string("editedSplash"));
    const rt::Record* animations = rt::getField(splash->config, "animations").asRecord();
    ASSERT_NE(animations, nullptr);
    EXPECT_TRUE(animations->has("purple"));
    EXPECT_EQ(animations->size(), 1u);
}

TEST_F(NoteSplashEditorStateTest, TheTemplateSavesSevenLines) {
    ASSERT_NE(openEditor(), nullptr);
    clickOn(propertiesButton("Template"));
    // Compared as text, so key order, tabs, the written-out null and the whole-number scale are
    // all part of the check.
    EXPECT_EQ(NoteSplashEditorState::skinText(editor->config),
              "{\n\t\"animations\": {},\n\t\"allowRGB\": true,\n\t\"allowPixel\": true,\n\t\"rgb\": null,\n\t\"scale\": 1\n}");
}

TEST_F(NoteSplashEditorStateTest, TextSkinsConvertToSetsOfFourAnimations) {
    // The first line is the prefix and the second the fps pair; with no offset lines the result is
    // one set of four colours.
    const rt::Value four = NoteSplashEditorState::parseTxt(std::string("noteSplashes\n24 28"));
    const rt::Record& animations = *rt::getField(four, "animations").asRecord();
    EXPECT_EQ(animations.size(), 4u);
    const rt::Record& purple = *animations.get("purple").asRecord();
    EXPECT_EQ(purple.get("prefix").toString(), "noteSplashes purple 1");
    EXPECT_EQ(rt::Json::stringify(purple.get("fps")), "[24,28]");
    EXPECT_EQ(animations.get("red").asRecord()->get("noteData"), rt::Value(3));

    // The empty second line is accepted, and five offset lines are more than one set holds, so two
    // sets are made. purple2 is the fifth animation and takes the fifth line; blue2, the sixth,
    // has no line of its own and gets the first again, [1,1].
    const rt::Value eight = NoteSplashEditorState::parseTxt(std::string("s\n\n1 1\n2 2\n3 3\n4 4\n5 5"));
    const rt::Record& sets = *rt::getField(eight, "animations").asRecord();
    EXPECT_EQ(sets.size(), 8u);
    EXPECT_EQ(rt::Json::stringify(sets.get("purple2").asRecord()->get("offsets")), "[5,5]");
    EXPECT_EQ(rt::Json::stringify(sets.get("blue2").asRecord()->get("offsets")), "[1,1]");
    // One fps number fills the first place and the second falls back to 26.
    EXPECT_EQ(rt::Json::stringify(rt::getField(NoteSplashEditorState::parseTxt(std::string("s\n30")), "animations")
                                      .asRecord()->get("blue").asRecord()->get("fps")),
              "[30,26]");
    EXPECT_EQ(rt::getField(NoteSplashEditorState::parseTxt(std::string("only one line")), "animations").asRecord()->size(), 0u);
    // The trailing newline makes an empty third line, which is read as an offset and refused,
    // unlike the empty fps line above.
    EXPECT_THROW(NoteSplashEditorState::parseTxt(std::string("s\n22 26\n")), rt::Error);
}

TEST_F(NoteSplashEditorStateTest, F1ShowsTheHelpAndBackLeavesForTheHub) {
    ASSERT_NE(openEditor(), nullptr);
    tap(SDLK_F1);
    ASSERT_NE(dynamic_cast<NoteSplashEditorHelpSubState*>(editor->subState.get()), nullptr);
    // Keeps the two F1 presses apart, since the same key opens the help and closes it.
    frames(3);
    tap(SDLK_F1);
    frames(2);
    EXPECT_EQ(editor->subState, nullptr);
    tap(SDLK_ESCAPE);
    EXPECT_NE(reach<MasterEditorMenu>(), nullptr);
}

// Every kind of edit makes Escape ask through the exit prompt; a save of the skin clears that.
TEST_F(NoteSplashEditorStateTest, LeavingWithUnsavedChangesAsksUntilTheSkinIsSaved) {
    struct Case {
        const char* name;
        std::function<void()> edit;
    };
    // The edits look their widgets up when they run, through `editor`, so each one acts on the
    // editor opened in its own round.
    const Case cases[] = {
        {"an arrow key", [&] { tap(SDLK_LEFT); }},
        {"Template", [&] { clickOn(propertiesButton("Template")); }},
        {"the Allow RGB box", [&] { clickOn(*member<VorpaUICheckBox>(*editor->properUI, "Properties", 0)); }},
        {"the scale stepper", [&] { clickOn(*editor->scaleNumericStepper->buttonPlus); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh editor per case drops the unsaved mark of the case before, so each edit has to
        // set it by itself.
        ASSERT_NE(openEditor(), nullptr);
        // The arrow key edits the current animation; without one that case would have nothing to
        // change.
        ASSERT_TRUE(editor->curAnim);
        EXPECT_FALSE(editor->hasUnsavedEdits());
        c.edit();
        frame();
        EXPECT_TRUE(editor->hasUnsavedEdits());
        tap(SDLK_ESCAPE);
        EXPECT_NE(dynamic_cast<ExitConfirmationPrompt*>(editor->subState.get()), nullptr);
        // The prompt lies over the editor as a substate, so the current state is the same object
        // until the user answers.
        EXPECT_EQ(current<NoteSplashEditorState>(), editor);
    }

    ASSERT_NE(openEditor(), nullptr);
    tap(SDLK_RIGHT);
    VorpaUIButton& save = propertiesButton("Save");
    pressAndAnswer(static_cast<int32_t>(save.x + 40), static_cast<int32_t>(save.y + 10),
                   [&] { rt::deref(editor->_file).saveFileDialog_onSelect(dir.file("saved.json")); });
    // The file must equal skinText() of the record to the last character.
    EXPECT_EQ(dialogtest::readFile(dir.file("saved.json")), NoteSplashEditorState::skinText(editor->config));
    EXPECT_FALSE(editor->hasUnsavedEdits());
    tap(SDLK_ESCAPE);
    EXPECT_NE(reach<MasterEditorMenu>(), nullptr);
}

// A hand-written skin whose animations have no offsets: looking at them leaves the file as it
// was; an arrow key is the edit that gives the current one its offsets.
TEST_F(NoteSplashEditorStateTest, SelectingAnAnimationWithoutOffsetsWritesNothing) {
    std::filesystem::create_directories("mods/images");
    for (const char* kind : {".png", ".xml"})
        std::filesystem::copy_file(std::string(BUILD_OUTPUT_DIR) + "/assets/shared/images/noteSplashes/noteSplashes" + kind,
                                   std::string("mods/images/handSplash") + kind);
    // Besides the offsets this skin leaves out allowRGB, allowPixel and rgb, so any default
    // written into the record on loading or selecting would show up in the comparisons below.
    dialogtest::writeFile("mods/images/handSplash.json",
                          R"({"animations": {"left": {"prefix": "note splash purple 1", "noteData": 0, "fps": [24, 24]},)"
                          R"( "down": {"prefix": "note splash blue 1", "noteData": 1, "fps": [24, 24]}}, "scale": 1})");
    ASSERT_NE(openEditor(), nullptr);
    retype(*editor->imageInputText, "handSplash");
    clickOn(propertiesButton("Reload Image"));
    frames(2);
    ASSERT_NE(animation("left"), nullptr);
    // Taken after the reload, as the baseline that selecting and copying must leave unchanged.
    const std::string opened = NoteSplashEditorState::skinText(editor->config);
    // Ends on "left", which the text check and the arrow key below rely on.
    for (const char* name : {"down", "left"}) {
        choose(*editor->animDropDown, name);
        frames(2);
        EXPECT_EQ(editor->curAnim, std::optional<std::string>(name));
        EXPECT_FALSE(animation(name)->has("offsets")) << name;
    }
    // Missing offsets are shown as zeros without being stored.
    EXPECT_EQ(editor->curText->text, "Copied Offsets: [0, 0]\nCurrent Animation: left ([0, 0])");
    keys("<C-c>");
    EXPECT_EQ(NoteSplashEditorState::skinText(editor->config), opened);
    EXPECT_FALSE(editor->hasUnsavedEdits());

    // The move starts from the assumed [0,0] and stores [1,0] on "left" alone.
    tap(SDLK_LEFT);
    EXPECT_EQ(rt::Json::stringify(animation("left")->get("offsets")), "[1,0]");
    EXPECT_FALSE(animation("down")->has("offsets"));
    tap(SDLK_ESCAPE);
    EXPECT_NE(dynamic_cast<ExitConfirmationPrompt*>(editor->subState.get()), nullptr);
}

TEST_F(NoteSplashEditorStateTest, ABrokenSkinFileAndAFailedSaveAreShownAndChangeNothing) {
    ASSERT_NE(openEditor(), nullptr);
    // Kept both as a value and as text: the value shows that `config` was not replaced, the text
    // that its contents were not altered in place.
    const rt::Value original = editor->config;
    const std::string before = rt::Json::stringify(original);
    std::filesystem::create_directories("mods/images");
    dialogtest::writeFile("mods/images/brokenSplash.json", "{oops");
    retype(*editor->imageInputText, "brokenSplash");
    clickOn(propertiesButton("Reload Image"));
    EXPECT_EQ(editor->errorText->text, "ERROR! brokenSplash.json is not a valid splash file");
    EXPECT_EQ(editor->errorText->alpha, 1);
    EXPECT_EQ(editor->config, original);
    EXPECT_EQ(rt::Json::stringify(editor->config), before);

    VorpaUIButton& save = propertiesButton("Save");
    // The folder in this path does not exist, so the write itself fails after the dialog has been
    // answered.
    pressAndAnswer(static_cast<int32_t>(save.x + 40), static_cast<int32_t>(save.y + 10),
                   [&] { rt::deref(editor->_file).saveFileDialog_onSelect(dir.file("missing-folder/out.json")); });
    EXPECT_EQ(editor->errorText->text, "Problem saving file");
    EXPECT_EQ(editor->errorText->alpha, 1);
    // A failed save lets go of the dialog too.
    EXPECT_EQ(editor->_file, nullptr);
}

}  // namespace
