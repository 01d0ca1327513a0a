// Every editor's save dialog opens in the folder the game reads that kind of file from in the open
// mod, proposing the file's name: one Return saves a file the game finds.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "EditorKinds.h"

namespace {

// An editor and the path its save dialog proposes in the mod "mymod"; the chart editor's
// Save As (its Save writes the chart's own file without a dialog).
struct SaveFolderCase {
    const EditorKind* editor;
    const char* proposed;
    std::function<void(MusicBeatState&)> save = [](MusicBeatState& s) { dynamic_cast<EditorWork&>(s).saveWork(); };
};

void PrintTo(const SaveFolderCase& c, std::ostream* os) { *os << c.editor->name; }

class SaveFolderTest : public EditingGame, public ::testing::WithParamInterface<SaveFolderCase> {
protected:
    void SetUp() override {
        EditingGame::SetUp();
        // A dialog program in place of the desktop's, which writes down what it was asked.
        const std::string bin = dir.file("bin");
        std::filesystem::create_directories(bin);
        // Written aside and moved into place, so the test never reads it half written.
        dialogtest::writeFile(bin + "/zenity", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + dir.file("arguments.part") + "'\nmv '" +
                                                   dir.file("arguments.part") + "' '" + dir.file("arguments") + "'\nexit 1\n");
        std::filesystem::permissions(bin + "/zenity", std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        env.set("PATH", bin + ":" + (path ? path : "/usr/bin:/bin"));
        env.set("DISPLAY", ":save-folder-test");
        std::filesystem::create_directories("mods/mymod");
        Mods::currentModDirectory = "mymod";
    }
    // The path the last dialog proposed, once its program has run (the bound is for that outside
    // process only).
    std::string proposed() {
        EXPECT_TRUE(dialogtest::drainUntil([&] { return std::filesystem::exists(dir.file("arguments")); },
                                           std::chrono::seconds(60), [&] { frames(1); }))
            << "the dialog's program ran";
        std::istringstream arguments(dialogtest::readFile(dir.file("arguments")));
        for (std::string argument; std::getline(arguments, argument);)
            if (argument.starts_with("--filename=")) return argument.substr(11);
        return "";
    }
};

const SaveFolderCase kEditors[] = {
    {&kChartEditor, "mods/mymod/data/nocturnal-protocol/nocturnal-protocol.json",
     [](MusicBeatState& s) { as<ChartingState>(s).saveChart(false); }},
    {&kCharacterEditor, "mods/mymod/characters/bf.json"},
    {&kStageEditor, "mods/mymod/stages/stage.json"},
    {&kWeekEditor, "mods/mymod/weeks/week1.json"},
    {&kMenuCharacterEditor, "mods/mymod/images/menucharacters/"},
    {&kDialogueEditor, "mods/mymod/data/dialogue.json"},
    {&kPortraitEditor, "mods/mymod/images/dialogue/"},
    {&kNoteSplashEditor, "mods/mymod/images/"},
};

TEST_P(SaveFolderTest, TheSaveDialogOpensInTheModsFolderOfThatKindOfFile) {
    const SaveFolderCase& c = GetParam();
    const rt::Ref<MusicBeatState> editor = c.editor->make();
    ASSERT_NE(open(editor), nullptr);
    c.editor->edit(*this, *editor);
    c.save(*editor);
    const std::string path = proposed();
    EXPECT_EQ(path.rfind(c.proposed, 0), 0u) << path;
    EXPECT_TRUE(path.ends_with(".json")) << path;
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(path).parent_path())) << path;
}

INSTANTIATE_TEST_SUITE_P(Editors, SaveFolderTest, ::testing::ValuesIn(kEditors),
                         [](const auto& info) { return std::string(info.param.editor->name); });

}  // namespace
