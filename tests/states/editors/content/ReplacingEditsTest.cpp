// Every action that replaces what an editor holds (a load, a reload, a template, a switch, a new
// file) asks first when there are unsaved edits: "Cancel" keeps the edits, the accepting button
// replaces them, and with nothing left to lose the action asks no more.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "EditorKinds.h"
#include "backend/ui/VorpaUIDropDownItem.h"
#include "states/editors/content/BasePrompt.h"
#include "states/editors/content/ExitConfirmationPrompt.h"

namespace {

// Declared ahead because `Step` names the fixture, while the fixture needs `ReplaceCase`, which is
// built from `Step`, to be complete first.
class ReplacingEditsTest;
using Step = std::function<void(ReplacingEditsTest&, MusicBeatState&)>;

// An action of an editor that replaces what it holds; one that puts a template in its place, or
// an autosave (which only the backup folder holds), leaves that unsaved in its turn (a new chart
// has nothing to lose).
struct ReplaceCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    const EditorKind* editor;
    Step replace;
    bool leavesSaved = true;
};

// GoogleTest finds this by argument type and prints the name for a failing case. Without it the
// struct would be printed as raw bytes.
void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.name; }

class ReplacingEditsTest : public EditingGame, public ::testing::WithParamInterface<ReplaceCase> {
public:
    void SetUp() override {
        EditingGame::SetUp();
        // This path is relative to the working directory, unlike the other files, which `file`
        // puts in the test's own directory.
        std::filesystem::create_directories("backups");
        dialogtest::writeFile(file("chart.json"), rt::Json::stringify(PlayState::SONG));
        Song::chartPath = file("chart.json");
        // The path is added after chart.json has been written and removed once the backup has
        // been, so of the two files only the backup gains it and the song in memory does not keep
        // it.
        rt::setField(PlayState::SONG, "__original_path", rt::Value(file("chart.json")));
        dialogtest::writeFile("backups/chart_2024-05-01_13-45-07.bkp", rt::Json::stringify(PlayState::SONG));
        PlayState::SONG.asRecord()->remove("__original_path");
        // What these files hold must differ from an edited editor's content, or the check that
        // accepting changes `holds` would fail.
        dialogtest::writeFile(file("week7.json"), R"({"songs": [["One","dad",[1,2,3]]], "weekCharacters": ["dad","bf","gf"],
            "weekName": "Seven", "storyName": "Lucky"})");
        dialogtest::writeFile(file("menu.json"), R"({"image": "Menu_mom", "idle_anim": "M Mom Idle",
            "confirm_anim": "M Mom Idle", "scale": 0.5, "position": [-10, 5]})");
        dialogtest::writeFile(file("dialogue.json"), R"({"dialogue": [{"portrait": "bf", "expression": "talk",
            "text": "loaded", "boxState": "normal", "speed": 0.05}]})");
        dialogtest::writeFile(file("portrait.json"), R"({"dialogue_pos": "right", "image": "bfPortrait", "scale": 1,
            "position": [3, 4], "animations": []})");
    }
    std::string file(const std::string& name) { return std::filesystem::path(dir.file(name)).generic_string(); }

    // The button of that label, pressed.
    void pressButton(MusicBeatState& editor, const std::string& label) {
        VorpaUIButton* button = findButton(*editor.members, label);
        // A failed ASSERT leaves only this helper, not the test that called it, so the test runs
        // on and may report further failures.
        ASSERT_NE(button, nullptr) << label;
        clickOn(*button);
    }
    // The button pressed, and the open dialog it started answered with `path` before the next
    // frame (there is no dialog to show).
    void loadThrough(MusicBeatState& editor, const std::string& label, const std::function<platform::FileReference*()>& dialog,
                     const std::string& path) {
        VorpaUIButton* button = findButton(*editor.members, label);
        ASSERT_NE(button, nullptr) << label;
        pressAndAnswer(static_cast<int32_t>(button->x + button->get_width() / 2),
                       static_cast<int32_t>(button->y + button->get_height() / 2), [&] {
                           // `dialog` is a function and not a pointer because the file reference
                           // is looked up only after the press has had its chance to create it.
                           platform::FileReference* opened = dialog();
                           ASSERT_NE(opened, nullptr) << "the open dialog";
                           opened->openFileDialog_onSelect(path);
                       });
        frame();
    }
    // An item of the chart editor's File menu pressed, and the dialog it opened answered.
    void pressFileItem(ChartingState& chart, const std::string& label, const std::function<void()>& answer = [] {}) {
        VorpaUIBox& box = *chart.upperBox;
        clickOn(*box.getTab("File"));
        // The first click can leave the box minimized; a second one then opens it again, so that
        // the menu's items can be pressed.
        if (box.isMinimized) clickOn(*box.getTab("File"));
        // The label must match in full, including the leading spaces the menu uses, as in "  New".
        // The default `answer` does nothing and serves items that open no file dialog.
        for (const rt::Value& member : box.getTab("File")->menu->get_members()->items)
            if (auto* item = member.as<VorpaUIButton>(); item && item->text && item->text->text == label) {
                pressAndAnswer(static_cast<int32_t>(item->x + item->get_width() / 2),
                               static_cast<int32_t>(item->y + item->get_height() / 2), answer);
                return frame();
            }
        ADD_FAILURE() << "no item " << label;
    }
    // A drop-down's entry chosen as a user does: its name typed into the field, then a click on
    // its row.
    void chooseTyped(VorpaUIBox& box, const char* page, VorpaUIDropDownMenu& menu, const std::string& label) {
        if (box.selectedName != page) clickOn(*box.getTab(page));
        click(static_cast<int32_t>(menu.behindText->x + 3), static_cast<int32_t>(menu.behindText->y + 3));
        keys("<C-a><bs>" + label);
        frames(2);
        // An entry must be visible as well as match the label, since `_items` can also hold rows
        // that are not shown and cannot be clicked.
        for (const rt::Value& entry : menu._items->items)
            if (auto* item = entry.as<VorpaUIDropDownItem>(); item && item->visible && item->label == label) return clickOn(*item);
        ADD_FAILURE() << "no row " << label;
    }
    // The question a replacement asked, or null. The exit question does not count, nor does a
    // substate that is no `Prompt`. It looks at the game's current state and not at the editor the
    // test opened, because an accepted load may have put another state in its place.
    Prompt* asked() const {
        Prompt* prompt = dynamic_cast<Prompt*>(game->_state->subState.get());
        return prompt && !dynamic_cast<ExitConfirmationPrompt*>(prompt) ? prompt : nullptr;
    }
    // The open prompt's button clicked once it has settled.
    void answer(bool accept) {
        frames(10);
        click(accept ? 540 : 740, 400);
        frames(2);
    }
};

// The chart editor's open dialog, answered with the chart file.
platform::FileReference* chartDialog(MusicBeatState& s) { return as<ChartingState>(s).fileDialog->_fileRef.get(); }

// The test runs a row's `replace` up to three times: for Cancel, for accept, and once more with
// nothing unsaved. Each step must therefore work again from where the previous run left the
// editor, and must use the state it is given.
const ReplaceCase kActions[] = {
    {"chartNew", &kChartEditor, [](ReplacingEditsTest& t, MusicBeatState& s) { t.pressFileItem(as<ChartingState>(s), "  New"); }},
    {"chartOpen", &kChartEditor,
     [](ReplacingEditsTest& t, MusicBeatState& s) {
         t.pressFileItem(as<ChartingState>(s), "  Open Chart...", [&] {
             platform::FileReference* dialog = chartDialog(s);
             ASSERT_NE(dialog, nullptr) << "the open dialog";
             dialog->openFileDialog_onSelect(t.file("chart.json"));
         });
     }},
    {"chartReload", &kChartEditor, [](ReplacingEditsTest& t, MusicBeatState& s) { t.pressFileItem(as<ChartingState>(s), "  Reload Chart"); }},
    {"chartAutosave", &kChartEditor,
     [](ReplacingEditsTest& t, MusicBeatState& s) {
         t.pressFileItem(as<ChartingState>(s), "  Open Autosave...");
         t.frames(10);
         // The list of autosaves is a substate of its own, so "Load" is searched for among the
         // list's members and not the editor's. The question about unsaved edits is expected only
         // after that click.
         BasePrompt* list = dynamic_cast<BasePrompt*>(s.subState.get());
         ASSERT_NE(list, nullptr);
         VorpaUIButton* load = t.findButton(*list->members, "Load");
         ASSERT_NE(load, nullptr);
         t.clickOnObject(*load);
     },
     false},
    {"characterReload", &kCharacterEditor, [](ReplacingEditsTest& t, MusicBeatState& s) { t.pressButton(s, "Reload Char"); }},
    {"characterTemplate", &kCharacterEditor, [](ReplacingEditsTest& t, MusicBeatState& s) { t.pressButton(s, "Load Template"); }, false},
    {"characterSwitch", &kCharacterEditor,
     [](ReplacingEditsTest& t, MusicBeatState& s) {
         CharacterEditorState& e = as<CharacterEditorState>(s);
         // On the third run "dad" is already the loaded character, and choosing him again must
         // still raise no question.
         t.chooseTyped(*e.UI_box, "Settings", *e.charDropDown, "dad");
     }},
    {"stageReload", &kStageEditor, [](ReplacingEditsTest& t, MusicBeatState& s) { t.pressButton(s, "Reload"); }},
    {"stageTemplate", &kStageEditor, [](ReplacingEditsTest& t, MusicBeatState& s) { t.pressButton(s, "Load Template"); }, false},
    {"stageSwitch", &kStageEditor,
     [](ReplacingEditsTest& t, MusicBeatState& s) {
         StageEditorState& e = as<StageEditorState>(s);
         t.chooseTyped(*e.UI_stagebox, "Stage", *e.stageDropDown, "spooky");
     }},
    {"weekLoad", &kWeekEditor,
     [](ReplacingEditsTest& t, MusicBeatState& s) {
         // `_file` is static here, so the lookup needs no editor; the loaders further down read it
         // from the state they were given.
         t.loadThrough(s, "Load Week", [] { return WeekEditorState::_file.get(); }, t.file("week7.json"));
     }},
    {"freeplayLoad", &kFreeplayEditor,
     [](ReplacingEditsTest& t, MusicBeatState& s) {
         t.loadThrough(s, "Load Week", [] { return WeekEditorState::_file.get(); }, t.file("week7.json"));
     }},
    {"menuCharacterLoad", &kMenuCharacterEditor,
     [](ReplacingEditsTest& t, MusicBeatState& s) {
         t.loadThrough(s, "Load Character", [&s] { return as<MenuCharacterEditorState>(s)._file.get(); }, t.file("menu.json"));
     }},
    {"dialogueLoad", &kDialogueEditor,
     [](ReplacingEditsTest& t, MusicBeatState& s) {
         t.loadThrough(s, "Load Dialogue", [&s] { return as<DialogueEditorState>(s)._file.get(); }, t.file("dialogue.json"));
     }},
    {"portraitLoad", &kPortraitEditor,
     [](ReplacingEditsTest& t, MusicBeatState& s) {
         t.loadThrough(s, "Load Character", [&s] { return as<DialogueCharacterEditorState>(s)._file.get(); },
                       t.file("portrait.json"));
     }},
    {"noteSplashTemplate", &kNoteSplashEditor, [](ReplacingEditsTest& t, MusicBeatState& s) { t.pressButton(s, "Template"); }, false},
    {"noteSplashReloadImage", &kNoteSplashEditor, [](ReplacingEditsTest& t, MusicBeatState& s) { t.pressButton(s, "Reload Image"); }},
};

// Goes through one action in three rounds: cancelled, accepted, then repeated on the saved result.
// `holds` gives the editor's content as a string, and `edited` is the mark both answers are
// compared with.
TEST_P(ReplacingEditsTest, ReplacingUnsavedEditsAsksAndCancelKeepsThem) {
    const ReplaceCase& c = GetParam();
    const rt::Ref<MusicBeatState> editor = c.editor->make();
    ASSERT_NE(open(editor), nullptr);
    // If the editor opened with unsaved changes, the question could not be put down to the edit
    // made next.
    ASSERT_FALSE(c.editor->unsaved(*editor)) << "nothing to lose as it opens";
    c.editor->edit(*this, *editor);
    ASSERT_TRUE(c.editor->unsaved(*editor)) << "the edit is unsaved";
    const std::string edited = c.editor->holds(*editor);

    c.replace(*this, *editor);
    ASSERT_NE(asked(), nullptr) << "the replacement asks first";
    EXPECT_EQ(c.editor->holds(*editor), edited) << "nothing is replaced before the answer";
    answer(false);
    // Cancel must leave the same state object in place; an equal editor made anew would fail here.
    ASSERT_EQ(current<MusicBeatState>(), editor.get());
    EXPECT_EQ(editor->subState, nullptr);
    EXPECT_EQ(c.editor->holds(*editor), edited) << "Cancel keeps the edits";
    EXPECT_TRUE(c.editor->unsaved(*editor));

    // Asking a second time shows that Cancel did not mark the edits as saved.
    c.replace(*this, *editor);
    ASSERT_NE(asked(), nullptr);
    answer(true);
    // The week editor's freeplay side takes a loaded week as a side made anew.
    MusicBeatState& replaced = *current<MusicBeatState>();
    EXPECT_NE(c.editor->holds(replaced), edited) << "the accepting button replaces them";
    // For "stageReload" `leavesSaved` is true, so nothing may be unsaved now; for "stageTemplate"
    // it is false, so the template itself must count as unsaved.
    EXPECT_EQ(c.editor->unsaved(replaced), !c.leavesSaved);
    // A row that leaves unsaved content would rightly be asked about again, so the last round does
    // not apply to it.
    if (!c.leavesSaved) return;
    c.replace(*this, replaced);
    EXPECT_EQ(asked(), nullptr) << "with nothing to lose, no question";
}

INSTANTIATE_TEST_SUITE_P(Editors, ReplacingEditsTest, ::testing::ValuesIn(kActions),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
