// Every way out of every editor with unsaved edits asks first: "Cancel" keeps the editor and its
// edits, "Exit" leaves by that way.
#include "states/editors/content/UnsavedEdits.h"

#include <gtest/gtest.h>

#include <functional>

#include "EditorKinds.h"
#include "backend/Song.h"
#include "backend/ui/VorpaUIButton.h"
#include "runtime/Json.h"
#include "states/PlayState.h"
#include "states/editors/MasterEditorMenu.h"
#include "states/editors/character/CharacterEditorState.h"
#include "states/editors/chart/ChartingState.h"
#include "states/editors/content/ExitConfirmationPrompt.h"
#include "states/editors/dialogue/DialogueCharacterEditorState.h"
#include "states/editors/dialogue/DialogueEditorState.h"
#include "states/editors/menucharacter/MenuCharacterEditorState.h"
#include "states/editors/notesplash/NoteSplashEditorState.h"
#include "states/editors/stage/StageEditorState.h"
#include "states/editors/week/WeekEditorFreeplayState.h"

namespace {

// Declared ahead because the two types need each other: `ExitCase` takes the fixture by reference
// in its functions, and the fixture names `ExitCase` as its parameter type.
class UnsavedEditsTest;

// An editor, an edit made in it by keys or clicks, and the way out to the hub taken (Escape when
// null).
struct ExitCase {
    const char* name;
    std::function<rt::Ref<MusicBeatState>()> make;
    // Must leave the editor with unsaved edits; without them there is nothing to ask about and the
    // first check for the prompt fails.
    std::function<void(UnsavedEditsTest&, MusicBeatState&)> edit;
    std::function<void(UnsavedEditsTest&, MusicBeatState&)> leave = nullptr;
};

// The table's lambdas aren't members of the fixture, so these public methods pass the inherited
// input helpers on to them.
class UnsavedEditsTest : public EditingGame, public ::testing::WithParamInterface<ExitCase> {
public:
    void press(SDL_Keycode key) { tap(key); }
    void clickAt(int32_t x, int32_t y) { click(x, y); }
    // The File menu's item of the chart editor.
    void pressFileItem(ChartingState& chart, const std::string& label) {
        // If the click on the tab leaves the box minimized, a second click opens it again, so the
        // items are there to press. The label must match exactly, leading spaces included. When
        // none matches, the failure is recorded without stopping the test, which then ends at its
        // check for the prompt.
        VorpaUIBox& box = *chart.upperBox;
        clickOn(*box.getTab("File"));
        if (box.isMinimized) clickOn(*box.getTab("File"));
        for (const rt::Value& member : box.getTab("File")->menu->get_members()->items)
            if (auto* item = member.as<VorpaUIButton>(); item && item->text && item->text->text == label) return clickOn(*item);
        ADD_FAILURE() << "no item " << label;
    }
    void clickOnObject(OrbObject& object) { clickOn(object); }
    void retypeField(VorpaUIInputText& field, const std::string& text) { retype(field, text); }
};

const ExitCase kEditors[] = {
    {"chartFileExit", [] { return rt::make<ChartingState>(); },
     [](UnsavedEditsTest& t, MusicBeatState& s) {
         // Aims at a cell of the grid: 2.5 cells from the left is the middle of the third column.
         // Subtracting `scrollY` turns the grid's position into one on the screen, and 60 is the
         // distance in pixels below the grid's top.
         const ChartingState& chart = as<ChartingState>(s);
         t.clickAt(static_cast<int32_t>(chart.gridBg->x + ChartingState::GRID_SIZE * 2.5),
                   static_cast<int32_t>(chart.gridBg->y - chart.scrollY + 60));
     },
     [](UnsavedEditsTest& t, MusicBeatState& s) { t.pressFileItem(as<ChartingState>(s), "  Exit"); }},
    {"character", [] { return rt::make<CharacterEditorState>("bf", false); },
     [](UnsavedEditsTest& t, MusicBeatState& s) { t.clickOnObject(*as<CharacterEditorState>(s).noAntialiasingCheckBox->box); }},
    {"stage", [] { return rt::make<StageEditorState>(); },
     [](UnsavedEditsTest& t, MusicBeatState& s) { t.clickOnObject(*as<StageEditorState>(s).hideGirlfriendCheckbox->box); }},
    {"week", [] { return rt::make<WeekEditorState>(); },
     [](UnsavedEditsTest& t, MusicBeatState& s) { t.retypeField(*as<WeekEditorState>(s).weekNameInputText, "renamed"); }},
    {"freeplay", [] {
         // This editor is made from a week record, so the row parses a small one with a single
         // song.
         return rt::make<WeekEditorFreeplayState>(rt::Ref<rt::Record>(
             rt::Json::parse(R"({"songs": [["one","dad",[10,20,30]]], "weekName": "w"})").asRecord()));
     },
     [](UnsavedEditsTest& t, MusicBeatState& s) { t.retypeField(*as<WeekEditorFreeplayState>(s).iconInputText, "spooky"); }},
    {"menuCharacter", [] { return rt::make<MenuCharacterEditorState>(); },
     [](UnsavedEditsTest& t, MusicBeatState&) { t.press(SDLK_LEFT); }},
    {"dialogue", [] { return rt::make<DialogueEditorState>(); },
     [](UnsavedEditsTest& t, MusicBeatState& s) { t.retypeField(*as<DialogueEditorState>(s).soundInputText, "clickText"); }},
    {"portrait", [] { return rt::make<DialogueCharacterEditorState>(); },
     [](UnsavedEditsTest& t, MusicBeatState& s) {
         // The tab is chosen first, so that the key arrives with the Animations page selected.
         t.clickOnObject(*as<DialogueCharacterEditorState>(s).UI_mainbox->getTab("Animations"));
         t.press(SDLK_a);
     }},
    {"noteSplash", [] { return rt::make<NoteSplashEditorState>(); },
     [](UnsavedEditsTest& t, MusicBeatState&) { t.press(SDLK_LEFT); }},
};

// Makes one edit, then tries to leave twice by the same way. The second attempt makes no new edit,
// so the prompt coming back shows that Cancel kept the first one unsaved.
TEST_P(UnsavedEditsTest, LeavingWithUnsavedEditsAsksAndCancelKeepsThem) {
    const ExitCase& c = GetParam();
    const rt::Ref<MusicBeatState> editor = c.make();
    ASSERT_NE(open(editor), nullptr);
    c.edit(*this, *editor);
    // The numbers are the x of the two buttons, clicked at y 400; they must follow the prompt's
    // layout. Cancel has to come first, because Exit ends the editor.
    for (const int32_t button : {740, 540}) {  // Cancel, then Exit
        if (c.leave) c.leave(*this, *editor);
        else tap(SDLK_ESCAPE);
        // The cast gives null both when no sub-state is open and when it is of another type, so
        // either one fails here, before the click.
        ASSERT_NE(dynamic_cast<ExitConfirmationPrompt*>(editor->subState.get()), nullptr);
        // Gives the prompt time to settle before the click.
        frames(10);
        click(button, 400);
        frames(2);
        // Only the Cancel pass is checked here; the Exit pass is checked after the loop, by
        // reaching the hub.
        if (button == 740) {
            EXPECT_EQ(editor->subState, nullptr);
            // Compares the object itself, so a newly made editor of the same type wouldn't pass.
            EXPECT_EQ(current<MusicBeatState>(), editor.get()) << "Cancel keeps the editor";
        }
    }
    EXPECT_NE(reach<MasterEditorMenu>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Editors, UnsavedEditsTest, ::testing::ValuesIn(kEditors),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
