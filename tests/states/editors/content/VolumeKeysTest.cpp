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
#include "states/editors/MasterEditorMenu.h"
#include "orb/input/keyboard/OrbKey.h"
#include "states/TitleState.h"
#include "states/editors/menucharacter/MenuCharacterEditorState.h"
#include "states/editors/notesplash/NoteSplashEditorState.h"
#include "states/editors/stage/StageEditorState.h"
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
    {"noteSplash", [] { return rt::make<NoteSplashEditorState>(); }},
    {"stage", [] { return rt::make<StageEditorState>(); }},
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

// The player's own binds of the volume keys work in every editor and are the same once it is
// left: no editor empties them or puts defaults of its own in their place.
TEST_P(VolumeKeysTest, ThePlayersBindsOfTheVolumeKeysOutliveTheEditor) {
    const auto binds = [](std::initializer_list<rt::Value> keys) { return rt::make<rt::Array>(keys); };
    const rt::Ref<rt::Array> mute = binds({OrbKey::M}), down = binds({OrbKey::J}), up = binds({OrbKey::K, OrbKey::L});
    const rt::Ref<rt::Array> saved[] = {TitleState::muteKeys, TitleState::volumeDownKeys, TitleState::volumeUpKeys};
    TitleState::muteKeys = mute;
    TitleState::volumeDownKeys = down;
    TitleState::volumeUpKeys = up;
    ClientPrefs::toggleVolumeKeys(true);
    const auto bound = [&] {
        const SoundFrontEnd& sound = *OrbG::sound;
        return rt::Value(sound.muteKeys).toString() + rt::Value(sound.volumeDownKeys).toString() +
               rt::Value(sound.volumeUpKeys).toString();
    };
    const std::string players = bound();
    ASSERT_NE(open(GetParam().make()), nullptr);
    frames(3);
    EXPECT_EQ(bound(), players) << "in the editor";
    ASSERT_NE(open(rt::make<MasterEditorMenu>()), nullptr);
    EXPECT_EQ(bound(), players) << "once it is left";
    TitleState::muteKeys = saved[0];
    TitleState::volumeDownKeys = saved[1];
    TitleState::volumeUpKeys = saved[2];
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
