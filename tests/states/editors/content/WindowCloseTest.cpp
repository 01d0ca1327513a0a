// The window's close, as the platform delivers it, never loses an editor's unsaved work: the close
// button asks (Cancel keeps the editor and its edits, Discard closes, Save closes once the work is
// written), and a quit the system asks for writes the work to a backup that the next start names.
#include "states/editors/content/WindowClose.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>

#include "EditorKinds.h"
#include "states/editors/content/BasePrompt.h"

namespace {

class WindowCloseTest : public EditingGame, public ::testing::WithParamInterface<const EditorKind*> {
protected:
    void SetUp() override {
        EditingGame::SetUp();
        windowclose::install(app->stage());
    }
    // The window's close button, and the system's quit.
    void pushClose() {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_CLOSE;
        e.window.windowID = SDL_GetWindowID(app->window());
        SDL_PushEvent(&e);
    }
    void pushQuit() {
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
    }
    // The close question over the editor, once it has settled; null when none is open.
    BasePrompt* question(MusicBeatState& editor) {
        frames(10);
        auto* prompt = dynamic_cast<BasePrompt*>(editor.subState.get());
        return prompt && findButton(*prompt->members, "Discard") ? prompt : nullptr;
    }
    void press(BasePrompt& prompt, const std::string& label) {
        VorpaUIButton* button = findButton(*prompt.members, label);
        ASSERT_NE(button, nullptr) << label;
        clickOn(*button);
    }
    static bool anyBackup() {
        return std::filesystem::exists("backups") && !std::filesystem::is_empty("backups");
    }
};

TEST_P(WindowCloseTest, TheCloseButtonAsksCancelKeepsTheWorkAndDiscardCloses) {
    const EditorKind& kind = *GetParam();
    const rt::Ref<MusicBeatState> editor = kind.make();
    ASSERT_NE(open(editor), nullptr);
    kind.edit(*this, *editor);
    const std::string held = kind.holds(*editor);

    pushClose();
    ASSERT_TRUE(app->runFrame()) << "the close is held";
    BasePrompt* asked = question(*editor);
    ASSERT_NE(asked, nullptr);
    press(*asked, "Cancel");
    frames(2);
    EXPECT_EQ(current<MusicBeatState>(), editor.get());
    EXPECT_EQ(editor->subState, nullptr);
    EXPECT_EQ(kind.holds(*editor), held);
    EXPECT_TRUE(kind.unsaved(*editor));

    pushClose();
    ASSERT_TRUE(app->runFrame());
    asked = question(*editor);
    ASSERT_NE(asked, nullptr);
    press(*asked, "Discard");
    EXPECT_FALSE(app->runFrame()) << "Discard closes";
    EXPECT_FALSE(anyBackup());
}

TEST_P(WindowCloseTest, AQuitTheSystemAsksForKeepsTheWorkInABackupTheNextStartNames) {
    const EditorKind& kind = *GetParam();
    const rt::Ref<MusicBeatState> editor = kind.make();
    ASSERT_NE(open(editor), nullptr);
    kind.edit(*this, *editor);
    const std::string held = kind.holds(*editor);

    pushQuit();
    EXPECT_FALSE(app->runFrame());
    const std::optional<std::string> named = windowclose::takeNote();
    ASSERT_TRUE(named);
    const std::string path = named->substr(named->rfind('\n') + 1);
    EXPECT_EQ(path.rfind("backups/", 0), 0u) << *named;
    EXPECT_EQ(backupHolds(path), held);
    EXPECT_FALSE(windowclose::takeNote()) << "named once";
}

INSTANTIATE_TEST_SUITE_P(Editors, WindowCloseTest, ::testing::ValuesIn(kEveryEditor),
                         [](const auto& info) { return std::string(info.param->name); });

// With nothing unsaved the close goes through at once, and writes nothing.
TEST_F(WindowCloseTest, WithNothingUnsavedTheWindowClosesAtOnce) {
    ASSERT_NE(open(kDialogueEditor.make()), nullptr);
    pushClose();
    EXPECT_FALSE(app->runFrame());
    EXPECT_FALSE(anyBackup());
}

// Save closes once the save has written the file; a save dialog cancelled leaves the editor open
// with its edits.
TEST_F(WindowCloseTest, SaveClosesOnceTheWorkIsWritten) {
    const rt::Ref<MusicBeatState> editor = kDialogueEditor.make();
    ASSERT_NE(open(editor), nullptr);
    kDialogueEditor.edit(*this, *editor);
    auto& dialogue = as<DialogueEditorState>(*editor);
    for (const bool written : {false, true}) {
        pushClose();
        ASSERT_TRUE(app->runFrame());
        BasePrompt* asked = question(*editor);
        ASSERT_NE(asked, nullptr);
        VorpaUIButton* save = findButton(*asked->members, "Save");
        ASSERT_NE(save, nullptr);
        const std::string path = std::filesystem::path(dir.file("saved.json")).generic_string();
        pressAndAnswer(static_cast<int32_t>(save->x + save->get_width() / 2),
                       static_cast<int32_t>(save->y + save->get_height() / 2), [&] {
                           ASSERT_NE(dialogue._file, nullptr) << "the save dialog opened";
                           if (written) dialogue._file->saveFileDialog_onSelect(path);
                           else dialogue._file->saveFileDialog_onCancel();
                       });
        if (!written) {
            frames(5);
            ASSERT_TRUE(app->runFrame()) << "a cancelled save keeps the window";
            EXPECT_TRUE(dialogue.hasUnsavedEdits());
            continue;
        }
        EXPECT_EQ(dialogtest::readFile(path), kDialogueEditor.holds(*editor));
        EXPECT_FALSE(app->runFrame() && app->runFrame()) << "the window closed";
    }
}

}  // namespace
