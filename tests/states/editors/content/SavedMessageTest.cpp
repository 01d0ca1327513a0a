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
    const char* name;
    std::function<rt::Ref<MusicBeatState>()> make;
    const char* button;
    std::function<platform::FileReference*(MusicBeatState&)> dialog;
    std::function<const OrbText*(MusicBeatState&)> message;
};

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

class SavedMessageTest : public EditorGame, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SavedMessageTest, AFinishedSaveSaysWhereTheFileWent) {
    const SaveCase& c = GetParam();
    const rt::Ref<MusicBeatState> editor = c.make();
    ASSERT_NE(open(editor), nullptr);
    VorpaUIButton* save = findButton(*editor->members, c.button);
    ASSERT_NE(save, nullptr);
    const std::string path = std::filesystem::path(dir.file("saved.json")).generic_string();
    pressAndAnswer(static_cast<int32_t>(save->x + save->get_width() / 2), static_cast<int32_t>(save->y + save->get_height() / 2),
                   [&] {
                       platform::FileReference* dialog = c.dialog(*editor);
                       ASSERT_NE(dialog, nullptr) << "the save dialog opened";
                       dialog->saveFileDialog_onSelect(path);
                   });
    ASSERT_TRUE(std::filesystem::exists(path));
    const OrbText* message = c.message(*editor);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text, "Saved to " + path);
    EXPECT_EQ(message->color & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_GT(message->alpha, 0);
}

INSTANTIATE_TEST_SUITE_P(Editors, SavedMessageTest, ::testing::ValuesIn(kEditors),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
