// Every editor says where a finished save put the file, the same way: "Saved to <path>" in
// white on its message line.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "../EditorGame.h"
#include "backend/ui/VorpaUIBox.h"
#include "backend/ui/VorpaUIButton.h"
#include "backend/ui/VorpaUITab.h"
#include "runtime/Json.h"
#include "states/editors/dialogue/DialogueCharacterEditorState.h"
#include "states/editors/dialogue/DialogueEditorState.h"
#include "states/editors/menucharacter/MenuCharacterEditorState.h"
#include "states/editors/notesplash/NoteSplashEditorState.h"
#include "states/editors/stage/StageEditorState.h"
#include "states/editors/week/WeekEditorFreeplayState.h"
#include "states/editors/week/WeekEditorState.h"

namespace {

// An editor, the label of its save button, the file reference of its save dialog and its
// message line.
struct SaveCase {
    // Also the parameter's test name suffix, so GoogleTest needs it unique and made of letters,
    // digits or underscores.
    const char* name;
    // A function rather than a ready state, so the editor is built inside the running test, after
    // the fixture's set-up, and not while the static table is initialised.
    std::function<rt::Ref<MusicBeatState>()> make;
    const char* button;
    // Called only after the button was pressed, so it reads the file reference as that press left
    // it. It may give null when no dialog opened, which the test checks for.
    std::function<platform::FileReference*(MusicBeatState&)> dialog;
    std::function<const OrbText*(MusicBeatState&)> message;
};

// The week and freeplay editors share one static file reference, `WeekEditorState::_file`, so
// their lambdas ignore the state they are given. The other rows read a member of the editor
// itself. The message line is either a text the editor holds directly (stage, note splash) or the
// text inside its `statusLine`.
const SaveCase kEditors[] = {
    {"stage", [] { return rt::make<StageEditorState>(); }, "Save",
     [](MusicBeatState& s) { return as<StageEditorState>(s)._file.get(); },
     [](MusicBeatState& s) { return as<StageEditorState>(s).outputTxt.get(); }},
    {"week", [] { return rt::make<WeekEditorState>(); }, "Save Week",
     [](MusicBeatState&) { return WeekEditorState::_file.get(); },
     [](MusicBeatState& s) { return as<WeekEditorState>(s).statusLine.text().get(); }},
    {"freeplay", [] {
         return rt::make<WeekEditorFreeplayState>(rt::Ref<rt::Record>(
             rt::Json::parse(R"({"songs": [["one","dad",[10,20,30]]], "weekName": "w"})").asRecord()));
     },
     "Save Week", [](MusicBeatState&) { return WeekEditorState::_file.get(); },
     [](MusicBeatState& s) { return as<WeekEditorFreeplayState>(s).statusLine.text().get(); }},
    {"menuCharacter", [] { return rt::make<MenuCharacterEditorState>(); }, "Save Character",
     [](MusicBeatState& s) { return as<MenuCharacterEditorState>(s)._file.get(); },
     [](MusicBeatState& s) { return as<MenuCharacterEditorState>(s).statusLine.text().get(); }},
    {"dialogue", [] { return rt::make<DialogueEditorState>(); }, "Save Dialogue",
     [](MusicBeatState& s) { return as<DialogueEditorState>(s)._file.get(); },
     [](MusicBeatState& s) { return as<DialogueEditorState>(s).statusLine.text().get(); }},
    {"portrait", [] { return rt::make<DialogueCharacterEditorState>(); }, "Save Character",
     [](MusicBeatState& s) { return as<DialogueCharacterEditorState>(s)._file.get(); },
     [](MusicBeatState& s) { return as<DialogueCharacterEditorState>(s).statusLine.text().get(); }},
    {"noteSplash", [] { return rt::make<NoteSplashEditorState>(); }, "Save",
     [](MusicBeatState& s) { return as<NoteSplashEditorState>(s)._file.get(); },
     [](MusicBeatState& s) { return as<NoteSplashEditorState>(s).errorText.get(); }},
};

class SavedMessageTest : public EditorGame, public ::testing::WithParamInterface<SaveCase> {
protected:
    // The buttons the state shows directly, within groups and on the shown pages of boxes.
    static void shownButtons(const rt::Array& members, std::vector<VorpaUIButton*>& into) {
        // A hidden or dead member is skipped with everything inside it. A button is collected and
        // not searched further. A box is entered only through its selected tab, so buttons on its
        // other pages don't count; one without a selected tab or menu falls through to the group
        // check.
        for (const rt::Value& member : members.items) {
            auto* basic = member.as<OrbBasic>();
            if (!basic || !basic->visible || !basic->exists) continue;
            if (auto* button = member.as<VorpaUIButton>()) into.push_back(button);
            else if (const auto* box = member.as<VorpaUIBox>(); box && box->selectedTab && box->selectedTab->menu)
                shownButtons(*box->selectedTab->menu->get_members(), into);
            else if (auto* group = member.as<OrbTypedSpriteGroup>()) shownButtons(*group->get_members(), into);
        }
    }
};

// Presses the real save button, answers the dialog with a path in the test's folder, then checks
// the file, the message and the place of the message on the screen.
TEST_P(SavedMessageTest, AFinishedSaveSaysWhereTheFileWent) {
    const SaveCase& c = GetParam();
    const rt::Ref<MusicBeatState> editor = c.make();
    ASSERT_NE(open(editor), nullptr);
    VorpaUIButton* save = findButton(*editor->members, c.button);
    ASSERT_NE(save, nullptr);
    // Forward slashes on every platform, and the same string is both the dialog's answer and the
    // expected end of the message.
    const std::string path = std::filesystem::path(dir.file("saved.json")).generic_string();
    // The click lands on the middle of the button, cut to whole pixels: x 100 and width 75 give
    // 137.
    pressAndAnswer(static_cast<int32_t>(save->x + save->get_width() / 2), static_cast<int32_t>(save->y + save->get_height() / 2),
                   [&] {
                       platform::FileReference* dialog = c.dialog(*editor);
                       // A failed ASSERT here leaves only the lambda, not the test. The check that
                       // the file exists then stops the test, since nothing was written.
                       ASSERT_NE(dialog, nullptr) << "the save dialog opened";
                       dialog->saveFileDialog_onSelect(path);
                   });
    ASSERT_TRUE(std::filesystem::exists(path));
    OrbText* message = const_cast<OrbText*>(c.message(*editor));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text, "Saved to " + path);
    // The mask drops the bits above the 24 of the colour, so 0xFFFFFFFF and 0xFFFFFF both pass as
    // white. Visibility is checked apart through `alpha`.
    EXPECT_EQ(message->color & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_GT(message->alpha, 0);
    // The line lies across none of the editor's buttons.
    const double width = rt::deref(message->textField).textWidth();
    // The field can be wider than its text, so the drawn text's own left edge is needed. A centred
    // text 200 wide in a field 1280 wide at x 0 starts at (1280 - 200) / 2 = 540. Any other
    // alignment is measured from the field's x.
    const double left = message->get_alignment() == "center" ? message->x + (message->get_width() - width) / 2 : message->x;
    std::vector<VorpaUIButton*> buttons;
    shownButtons(*editor->members, buttons);
    for (VorpaUIButton* button : buttons) {
        // Two rectangles overlap when each starts before the other ends, on both axes. The
        // comparisons are strict, so touching edges pass: a text from 540 to 740 doesn't lie
        // across a button at x 740. The width is the drawn text's, the height the whole field's.
        const bool across = left < button->x + button->get_width() && button->x < left + width &&
                            message->y < button->y + button->get_height() && button->y < message->y + message->get_height();
        EXPECT_FALSE(across) << "the line lies across " << button->label;
    }
}

INSTANTIATE_TEST_SUITE_P(Editors, SavedMessageTest, ::testing::ValuesIn(kEditors),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
