// The unsaved mark says whether the modder has work no file holds: nothing before an editor holds
// anything, and nothing from looking around a file the editor read, even one of odd values.
#include <gtest/gtest.h>

#include <filesystem>

#include "EditorKinds.h"

namespace {

class UnsavedMarkTest : public EditingGame, public ::testing::WithParamInterface<const EditorKind*> {
public:
    using EditorGame::pressAndAnswer;
};

TEST_P(UnsavedMarkTest, AnEditorMadeButNotOpenedHoldsNothingUnsaved) {
    const rt::Ref<MusicBeatState> editor = GetParam()->make();
    EXPECT_FALSE(GetParam()->unsaved(*editor));
}

INSTANTIATE_TEST_SUITE_P(Editors, UnsavedMarkTest, ::testing::ValuesIn(kEveryEditor),
                         [](const auto& info) { return std::string(info.param->name); });

// A dialogue file whose values have other types than the editor writes, and keys it leaves out:
// scrolling through its lines shows them and changes nothing.
TEST_F(UnsavedMarkTest, ScrollingAFileOfOddValuesLeavesItSaved) {
    const std::string path = std::filesystem::path(dir.file("odd.json")).generic_string();
    dialogtest::writeFile(path, R"({"dialogue": [
        {"portrait": 5, "expression": true, "text": ["a list"], "boxState": 1, "speed": "fast", "sound": 3},
        {"portrait": "bf", "expression": "talk", "text": "plain", "boxState": "normal", "speed": 0.05}]})");
    const rt::Ref<MusicBeatState> editor = kDialogueEditor.make();
    ASSERT_NE(open(editor), nullptr);
    VorpaUIButton* load = findButton(*editor->members, "Load Dialogue");
    ASSERT_NE(load, nullptr);
    pressAndAnswer(static_cast<int32_t>(load->x + load->get_width() / 2), static_cast<int32_t>(load->y + load->get_height() / 2),
                   [&] { as<DialogueEditorState>(*editor)._file->openFileDialog_onSelect(path); });
    frame();
    ASSERT_FALSE(kDialogueEditor.unsaved(*editor)) << "as read";
    for (const SDL_Keycode key : {SDLK_d, SDLK_d, SDLK_a}) {
        press(key);
        EXPECT_FALSE(kDialogueEditor.unsaved(*editor)) << "after " << SDL_GetKeyName(key);
    }
}

}  // namespace
