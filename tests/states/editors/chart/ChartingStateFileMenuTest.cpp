#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ChartingFilesGame.h"
#include "backend/Difficulty.h"
#include "backend/Paths.h"
#include "backend/Song.h"
#include "orb/input/keyboard/OrbKey.h"
#include "runtime/ClassInfo.h"
#include "states/editors/chart/MetaNote.h"
#include "runtime/Json.h"
#include "states/PlayState.h"
#include "states/editors/MasterEditorMenu.h"
#include "states/editors/content/BasePrompt.h"

namespace {

class ChartingStateFileMenuTest : public ChartingFilesGame {
protected:
    // The Charting page's "Ignore Progress Warnings", made here when the page is not built.
    void ignoreProgressWarnings() {
        if (!editor->ignoreProgressCheckBox)
            editor->ignoreProgressCheckBox = rt::make<VorpaUICheckBox>(0, 0, "Ignore Progress Warnings");
        editor->ignoreProgressCheckBox->set_checked(true);
    }
    // An edit of the chart, which leaves something to lose.
    static void editChart() { rt::setField(PlayState::SONG, "speed", 3.25); }
};

TEST_F(ChartingStateFileMenuTest, ItemsStandInTheirColumn) {
    openEditor();
    const std::vector<std::pair<const char*, double>> items = {
        {"  New", 1},           {"  Open Chart...", 22},        {"  Open Autosave...", 42},   {"  Open Events...", 62},
        {"  Save", 83},         {"  Save as...", 103},          {"  Save Events...", 123},    {"  Reload Chart", 144},
        {"  Save (Q-Weave)...", 165}, {"  Vorpa to Q-Weave...", 185}, {"  Q-Weave to Vorpa...", 205},
        {"  Update (Legacy)...", 225}, {"  Preview (F12)", 246},     {"  Playtest (Enter)", 266}, {"  Exit", 287},
    };
    VorpaUITab* tab = editor->upperBox->getTab("File");
    ASSERT_NE(tab, nullptr);
    ASSERT_EQ(tab->menu->get_members()->length(), static_cast<int32_t>(items.size()));
    for (const auto& [label, y] : items) {
        SCOPED_TRACE(label);
        VorpaUIButton* button = menuItem(label);
        ASSERT_NE(button, nullptr);
        EXPECT_DOUBLE_EQ(button->y - tab->menu->y, y);
        EXPECT_EQ(button->get_width(), static_cast<int32_t>(tab->width));
        EXPECT_EQ(button->text->get_alignment(), "left");
    }
}

// "Exit" asks first when the chart has unsaved edits, as every action that drops them does,
// unless progress warnings are ignored.
TEST_F(ChartingStateFileMenuTest, ExitGoesToTheEditorsHub) {
    struct Case {
        const char* name;
        bool edited, ignored;
    };
    for (const Case c : {Case{"asking", true, false}, Case{"warnings ignored", true, true}, Case{"nothing to lose", false, false}}) {
        SCOPED_TRACE(c.name);
        openEditor();
        if (c.edited) editChart();
        if (c.ignored) ignoreProgressWarnings();
        PlayState::chartingMode = true;
        press(menuItem("  Exit"));
        if (c.edited && !c.ignored) {
            ASSERT_NE(promptButton("Exit"), nullptr);
            EXPECT_TRUE(PlayState::chartingMode);
            press(promptButton("Exit"));
        }
        EXPECT_FALSE(PlayState::chartingMode);
        EXPECT_NE(reach<MasterEditorMenu>(), nullptr);
    }
}

TEST_F(ChartingStateFileMenuTest, NewChartAfterTheWarningAndReloadNeedsAFile) {
    openEditor();
    editChart();
    press(menuItem("  New"));
    ASSERT_NE(promptButton("OK"), nullptr);
    press(promptButton("OK"));
    EXPECT_EQ(rt::getField(PlayState::SONG, "song").toString(), "Test");
    EXPECT_FALSE(Song::chartPath);
    EXPECT_EQ(editor->notes->length(), 0);

    ignoreProgressWarnings();
    press(menuItem("  Reload Chart"));
    EXPECT_EQ(output(), "You must save/load a Chart first to Reload it!");
}

TEST_F(ChartingStateFileMenuTest, OpenAutosaveRestoresTheChartAndItsPath) {
    openModChart();
    const std::string chartText = text(PlayState::SONG);
    ignoreProgressWarnings();
    editor->autoSaveChart();
    // Another chart is edited; the backup brings the first one back with its file.
    press(menuItem("  New"));
    ASSERT_EQ(rt::getField(PlayState::SONG, "song").toString(), "Test");
    dialogtest::writeFile("backups/not-a-backup.json", "{}");
    press(menuItem("  Open Autosave..."));
    ASSERT_NE(promptButton("Load"), nullptr);
    press(promptButton("Load"));
    EXPECT_EQ(output().rfind("Opened autosave \"blasted_", 0), 0u) << output();
    EXPECT_EQ(Song::chartPath, "mods\\data\\blasted\\blasted.json");
    EXPECT_FALSE(rt::hasField(PlayState::SONG, "__original_path"));
    EXPECT_EQ(text(rt::getField(PlayState::SONG, "notes")), text(rt::getField(rt::Json::parse(chartText), "notes")));
    EXPECT_GT(editor->notes->length(), 0);
}

// Ctrl+S replaces a file without asking only in the chart's own file that the game read it from,
// or in one the user chose in a dialog; a path a script set, kept by a backup or not, goes
// through the save dialog and the file there stays as it was.
TEST_F(ChartingStateFileMenuTest, QuickSaveOnlyToTheChartsOwnOrAChosenFile) {
    openModChart();
    StandInDialog dialog(env);
    ignoreProgressWarnings();
    const auto quickSave = [&] {
        keyDown(OrbKey::CONTROL);
        press(OrbKey::S);
        keyUp(OrbKey::CONTROL);
    };
    const auto savedChart = [&](const std::string& path) { return sectionsOf(Song::parseJSON(dialogtest::readFile(path))); };
    const std::string own = "mods/data/blasted/blasted.json";
    editor->notes->get(0).as<MetaNote>()->setStrumTime(12.5);
    quickSave();
    EXPECT_TRUE(editor->fileDialog->completed);
    EXPECT_EQ(output(), "Saved to " + own);
    EXPECT_EQ(savedChart(own), sectionsOf(PlayState::SONG));

    const std::string script = "mods/scripts/mine.lua";
    fs::create_directories("mods/scripts");
    dialogtest::writeFile(script, "-- mine");
    const rt::Value songClass(rt::ClassInfo::byName("backend.Song"));
    const std::string picked = (fs::current_path() / "picked.json").string();
    const std::string later = (fs::current_path() / "later.json").string();
    const auto expectDialogTo = [&](const std::string& answer) {
        dialog.answer(answer);
        quickSave();
        ASSERT_TRUE(answered([&] { return editor->fileDialog->completed; }));
        const std::string song = Paths::formatToSongPath(rt::getField(PlayState::SONG, "song").toString());
        EXPECT_NE(dialog.arguments().find("--filename=mods/data/" + song + "/mine.lua\n"), std::string::npos)
            << dialog.arguments();
        EXPECT_EQ(dialogtest::readFile(script), "-- mine");
        EXPECT_EQ(output(), "Saved to " + answer);
        EXPECT_EQ(savedChart(answer), sectionsOf(PlayState::SONG));
    };
    rt::setField(songClass, "chartPath", rt::Value(script));
    expectDialogTo(picked);

    // The backup keeps the script's path; loading it gives the path back but no leave to save there.
    rt::setField(songClass, "chartPath", rt::Value(script));
    fs::remove_all("backups");
    editor->autoSaveChart();
    press(menuItem("  Open Autosave..."));
    press(promptButton("Load"));
    ASSERT_EQ(output().rfind("Opened autosave \"mine_", 0), 0u) << output();
    EXPECT_EQ(Song::chartPath, script);
    expectDialogTo(later);

    // A file the user chose, whoever names it next, is saved at once.
    for (const std::string& path : {later, picked}) {
        rt::setField(songClass, "chartPath", rt::Value(path));
        fs::remove(path);
        quickSave();
        EXPECT_TRUE(editor->fileDialog->completed);
        EXPECT_EQ(output(), "Saved to " + path);
        EXPECT_EQ(savedChart(path), sectionsOf(PlayState::SONG));
    }
}

// After File > Open Autosave..., Ctrl+S asks for the file through the dialog whatever file the
// backup names: the chart the game read, or one chosen in a dialog before; that file stays as it
// was.
TEST_F(ChartingStateFileMenuTest, QuickSaveAfterOpeningAnAutosaveAsksForTheFile) {
    struct Case {
        const char* name;
        bool savedThroughTheDialog;
    };
    const std::string own = "mods/data/blasted/blasted.json";
    const std::string picked = (fs::current_path() / "picked.json").string();
    const std::string answer = (fs::current_path() / "answer.json").string();
    for (const Case& c : {Case{"the chart the game read", false}, Case{"a file chosen before", true}}) {
        SCOPED_TRACE(c.name);
        openModChart();
        StandInDialog dialog(env);
        ignoreProgressWarnings();
        if (c.savedThroughTheDialog) {
            dialog.answer(picked);
            press(menuItem("  Save as..."));
            ASSERT_TRUE(answered([&] { return editor->fileDialog->completed; }));
            ASSERT_EQ(Song::chartPath, picked);
        }
        const std::string backedUp = c.savedThroughTheDialog ? picked : own;
        const std::string before = dialogtest::readFile(backedUp);
        fs::remove_all("backups");
        editor->autoSaveChart();
        press(menuItem("  Open Autosave..."));
        press(promptButton("Load"));
        ASSERT_EQ(output().rfind("Opened autosave \"", 0), 0u) << output();

        editor->notes->get(0).as<MetaNote>()->setStrumTime(12.5);
        dialog.answer(answer);
        keyDown(OrbKey::CONTROL);
        press(OrbKey::S);
        keyUp(OrbKey::CONTROL);
        ASSERT_TRUE(answered([&] { return editor->fileDialog->completed; }));
        EXPECT_EQ(output(), "Saved to " + answer);
        EXPECT_EQ(dialogtest::readFile(backedUp), before);
        fs::remove(answer);
    }
}

// The game's chart file is forgotten once another chart is open: after File > New, and after a
// load that replaces the chart.
TEST_F(ChartingStateFileMenuTest, TheGamesChartFileIsForgottenOnceAnotherChartIsOpen) {
    struct Case {
        const char* name;
        std::function<void()> replace;
    };
    const Case cases[] = {
        {"File > New", [&] { press(menuItem("  New")); }},
        {"File > Open Autosave...", [&] {
             fs::remove_all("backups");
             editor->autoSaveChart();
             press(menuItem("  Open Autosave..."));
             press(promptButton("Load"));
         }},
        {"File > Reload Chart", [&] { press(menuItem("  Reload Chart")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openModChart();
        ignoreProgressWarnings();
        c.replace();
        EXPECT_EQ(editor->subState, nullptr);
        EXPECT_EQ(Song::loadedChartFile, std::nullopt);
    }
}

TEST_F(ChartingStateFileMenuTest, QWeaveExportOfTheOpenChartImportsBack) {
    openEditor();
    editor->updateChartData();
    const rt::Value before = rt::Json::parse(text(PlayState::SONG));
    Difficulty::list = rt::make<rt::Array>(std::initializer_list<rt::Value>{"Easy", "Hard"});
    fs::create_directories("qweave");
    const std::string folder = (fs::current_path() / "qweave").string();

    press(menuItem("  Save (Q-Weave)..."));
    ASSERT_FALSE(editor->fileDialog->completed);
    editor->fileDialog->_fileRef->openFileDialog_onSelect(folder);
    frames(1);
    ASSERT_NE(dynamic_cast<BasePrompt*>(editor->subState.get()), nullptr);
    press(promptButton("Save"));
    EXPECT_EQ(output(), "Files saved successfully to: " + folder + "!");
    const std::string chartFile = folder + "/blasted-chart.json", metadataFile = folder + "/blasted-metadata.json";
    ASSERT_TRUE(fs::exists(chartFile));
    ASSERT_TRUE(fs::exists(metadataFile));
    EXPECT_EQ(text(rt::getField(rt::getField(rt::Json::parse(dialogtest::readFile(metadataFile)), "playData"), "difficulties")),
              R"(["easy","hard"])");

    // And back: one chart per difficulty, the events file, with the notes and tempo of the chart.
    fs::create_directories("back");
    press(menuItem("  Q-Weave to Vorpa..."));
    editor->fileDialog->_fileRef->openFileDialog_onSelect(chartFile);
    editor->fileDialog->_fileRef->openFileDialog_onSelect(metadataFile);
    editor->fileDialog->_fileRef->openFileDialog_onSelect((fs::current_path() / "back").string());
    for (const char* name : {"back/blasted-easy.json", "back/blasted-hard.json"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(fs::exists(name));
        const rt::Value song = Song::parseJSON(dialogtest::readFile(name));
        EXPECT_EQ(rt::getField(song, "bpm").toFloat(), rt::getField(before, "bpm").toFloat());
        std::vector<std::string> got, want;
        for (const rt::Value& section : rt::getField(song, "notes").asArray()->items)
            for (const rt::Value& note : rt::getField(section, "sectionNotes").asArray()->items)
                got.push_back(text(rt::Value(rt::make<rt::Array>(std::initializer_list<rt::Value>{
                    note.asArray()->get(0).toFloat(), note.asArray()->get(1), note.asArray()->get(2).toFloat()}))));
        for (const rt::Value& section : rt::getField(before, "notes").asArray()->items)
            for (const rt::Value& note : rt::getField(section, "sectionNotes").asArray()->items)
                want.push_back(text(rt::Value(rt::make<rt::Array>(std::initializer_list<rt::Value>{
                    note.asArray()->get(0).toFloat(), note.asArray()->get(1), note.asArray()->get(2).toFloat()}))));
        std::sort(want.begin(), want.end());
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, want);
    }
    const rt::Array* events = rt::getField(before, "events").asArray();
    // The camera events made from the sections are no song events: without these, no file.
    EXPECT_EQ(fs::exists("back/events.json"), events && !events->items.empty());
}

// The events an events file offers replace the chart's or join them, either way as one undo step
// that gives the chart's events back, with the history before it kept.
TEST_F(ChartingStateFileMenuTest, EventsFromAFileReplaceOrJoinAsOneUndoStep) {
    for (const char* choice : {"Replace All", "Add"}) {
        SCOPED_TRACE(choice);
        openEditor();
        editor->addUndoAction("Select Note", rt::Value(rt::make<rt::Record>()), "Earlier");
        editor->updateChartData();
        const std::string before = text(rt::getField(PlayState::SONG, "events"));
        const int32_t markers = editor->events->length();
        ASSERT_GT(markers, 0);
        editor->offerEvents(rt::Ref<rt::Array>(rt::Json::parse(R"([[100, [["Hey!", "BF", ""]]], [200, [["Hey!", "GF", ""]]]])").asArray()));
        frames(1);
        press(promptButton(choice));
        EXPECT_EQ(editor->events->length(), std::string(choice) == "Add" ? markers + 2 : 2);
        editor->undo();
        EXPECT_EQ(output(), std::string("Undo #1: ") + (std::string(choice) == "Add" ? "Add Events" : "Replace Events"));
        EXPECT_EQ(editor->events->length(), markers);
        editor->updateChartData();
        EXPECT_EQ(text(rt::getField(PlayState::SONG, "events")), before);
        editor->undo();
        EXPECT_EQ(output(), "Undo #2: Earlier") << "the history before it is kept";
    }
}

}  // namespace
