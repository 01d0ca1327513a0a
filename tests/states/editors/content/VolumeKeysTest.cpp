// Only the text fields decide whether the volume keys work: off while one has the keyboard, on
// when it lets go. An editor's frame or the close of its sub-state leaves them as they are.
#include <gtest/gtest.h>

#include <functional>

#include "../EditorGame.h"
#include "backend/ClientPrefs.h"
#include "backend/Song.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "runtime/Json.h"
#include "states/PlayState.h"
#include "states/editors/character/CharacterEditorState.h"
#include "states/editors/chart/ChartingState.h"
#include "states/editors/content/Prompt.h"
#include "states/editors/dialogue/DialogueCharacterEditorState.h"
#include "states/editors/dialogue/DialogueEditorState.h"
#include "states/editors/menucharacter/MenuCharacterEditorState.h"
#include "states/editors/week/WeekEditorFreeplayState.h"

namespace {

struct EditorCase {
    const char* name;
    std::function<rt::Ref<MusicBeatState>()> make;
};

const EditorCase kEditors[] = {
    {"chart", [] { return rt::make<ChartingState>(); }},
    {"character", [] { return rt::make<CharacterEditorState>("bf", false); }},
    {"week", [] { return rt::make<WeekEditorState>(); }},
    {"freeplay", [] {
         return rt::make<WeekEditorFreeplayState>(rt::Ref<rt::Record>(
             rt::Json::parse(R"({"songs": [["one","dad",[10,20,30]]], "weekName": "w"})").asRecord()));
     }},
    {"menuCharacter", [] { return rt::make<MenuCharacterEditorState>(); }},
    {"dialogue", [] { return rt::make<DialogueEditorState>(); }},
    {"portrait", [] { return rt::make<DialogueCharacterEditorState>(); }},
};

class VolumeKeysGame : public EditorGame {
protected:
    void SetUp() override {
        EditorGame::SetUp();
        Song::loadFromJson("nocturnal-protocol", "nocturnal-protocol");
    }
    void TearDown() override {
        ClientPrefs::toggleVolumeKeys(true);
        PlayState::SONG = rt::Value();
        EditorGame::TearDown();
    }
    static bool volumeKeysOn() { return OrbG::sound->volumeUpKeys && OrbG::sound->volumeUpKeys->length() > 0; }
};

class VolumeKeysTest : public VolumeKeysGame, public ::testing::WithParamInterface<EditorCase> {};

// Switched off by someone else (a key binding page, a script), the keys stay off through the
// editor's frames.
TEST_P(VolumeKeysTest, TheEditorsFramesLeaveTheVolumeKeysAlone) {
    ASSERT_NE(open(GetParam().make()), nullptr);
    ASSERT_TRUE(volumeKeysOn());
    ClientPrefs::toggleVolumeKeys(false);
    frames(3);
    EXPECT_FALSE(volumeKeysOn());
}

INSTANTIATE_TEST_SUITE_P(Editors, VolumeKeysTest, ::testing::ValuesIn(kEditors),
                         [](const auto& info) { return std::string(info.param.name); });

// A prompt of the chart editor that closes while a field of the editor has the keyboard leaves
// the keys off: typing 0 then still types.
TEST_F(VolumeKeysGame, ClosingAChartEditorPromptLeavesTheFieldsKeysOff) {
    auto* editor = open(rt::make<ChartingState>());
    ASSERT_NE(editor, nullptr);
    editor->mainBox->set_selectedName(std::string("Song"));
    frame();
    VorpaUIInputText& field = *editor->songNameInputText;
    click(static_cast<int32_t>(field.behindText->x + 3), static_cast<int32_t>(field.behindText->y + 3));
    ASSERT_EQ(VorpaUIInputText::focusOn.get(), &field);
    ASSERT_FALSE(volumeKeysOn());
    editor->openSubState(rt::make<Prompt>(std::string("A script's question")));
    frames(10);
    click(740, 400);  // Cancel
    ASSERT_EQ(editor->subState, nullptr);
    ASSERT_EQ(VorpaUIInputText::focusOn.get(), &field);
    EXPECT_FALSE(volumeKeysOn());
}

}  // namespace
