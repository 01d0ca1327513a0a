// An error that ends an editor's frame never takes the editor's work with it: once, the editor
// shows it and goes on with the edits; again and again, the editor writes its unsaved work to a
// backup and leaves for the hub, which says where.
#include <gtest/gtest.h>

#include <filesystem>

#include "EditorKinds.h"
#include "runtime/Error.h"
#include "states/editors/MasterEditorMenu.h"

namespace {

constexpr const char* kFault = "a fault in the editor's frame";

// An object of the editor whose update raises, `failures` times (for ever when negative).
class FailingPart : public OrbBasic {
public:
    explicit FailingPart(int32_t failures) : failures(failures) {}
    int32_t failures;
    void update(double elapsed) override {
        OrbBasic::update(elapsed);
        if (failures == 0) return;
        if (failures > 0) --failures;
        throw rt::Error(rt::Value(kFault));
    }
};

class EditorFailureTest : public EditingGame, public ::testing::WithParamInterface<const EditorKind*> {
protected:
    // The editor open with an unsaved edit made, and what it holds then.
    std::string edited(MusicBeatState& editor) {
        const EditorKind& kind = *GetParam();
        kind.edit(*this, editor);
        EXPECT_TRUE(kind.unsaved(editor));
        return kind.holds(editor);
    }
};

TEST_P(EditorFailureTest, AnErrorEndingAFrameIsShownAndTheEditorGoesOnWithItsEdits) {
    const rt::Ref<MusicBeatState> editor = GetParam()->make();
    ASSERT_NE(open(editor), nullptr);
    const std::string held = edited(*editor);
    editor->add(rt::make<FailingPart>(1).get());
    frames(3);
    ASSERT_EQ(current<MusicBeatState>(), editor.get()) << "the editor is still open";
    EXPECT_NE(editor->failureShown.find(kFault), std::string::npos) << editor->failureShown;
    EXPECT_EQ(GetParam()->holds(*editor), held);
    EXPECT_TRUE(GetParam()->unsaved(*editor));
}

TEST_P(EditorFailureTest, ErrorsThatKeepComingLeaveWithTheEditsInABackupTheHubNames) {
    const rt::Ref<MusicBeatState> editor = GetParam()->make();
    ASSERT_NE(open(editor), nullptr);
    const std::string held = edited(*editor);
    editor->add(rt::make<FailingPart>(-1).get());
    MasterEditorMenu* hub = reach<MasterEditorMenu>(120);
    ASSERT_NE(hub, nullptr) << "the editor left";
    const std::string shown = hub->failureShown;
    EXPECT_NE(shown.find(kFault), std::string::npos) << shown;
    const size_t at = shown.find("Your unsaved work is in ");
    ASSERT_NE(at, std::string::npos) << shown;
    const std::string path = shown.substr(at + 24);
    ASSERT_TRUE(std::filesystem::is_regular_file(path)) << path;
    EXPECT_EQ(path.rfind("backups/", 0), 0u) << path;
    EXPECT_EQ(backupHolds(path), held) << "the backup holds the edits";
}

// With nothing unsaved there is nothing to write.
TEST_P(EditorFailureTest, WithNothingUnsavedNoBackupIsWritten) {
    const rt::Ref<MusicBeatState> editor = GetParam()->make();
    ASSERT_NE(open(editor), nullptr);
    ASSERT_FALSE(GetParam()->unsaved(*editor));
    editor->add(rt::make<FailingPart>(-1).get());
    MasterEditorMenu* hub = reach<MasterEditorMenu>(120);
    ASSERT_NE(hub, nullptr);
    EXPECT_NE(hub->failureShown.find(kFault), std::string::npos);
    EXPECT_EQ(hub->failureShown.find("backups/"), std::string::npos) << hub->failureShown;
}

INSTANTIATE_TEST_SUITE_P(Editors, EditorFailureTest, ::testing::ValuesIn(kEveryEditor),
                         [](const auto& info) { return std::string(info.param->name); });

}  // namespace
