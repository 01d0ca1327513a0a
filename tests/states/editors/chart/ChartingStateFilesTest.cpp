/*
 * Drives the chart editor's file work through real files in the working folder: saving, the save
 * and open dialogs, timed backups, pruning, and importing charts of another format. A test opens
 * the editor, edits or sets fields, calls the editor's method and then compares three things: the
 * files on disk, the message in output() and the chart held in PlayState::SONG. Song::chartPath is
 * shared state that decides whether a save writes at once or asks. Dialogs are answered either by
 * calling the file reference's select and cancel handlers directly or, where the proposed name
 * matters, by a StandInDialog whose arguments are read back. In both ways fileDialog->completed
 * tells whether a dialog is still waiting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "ChartingFilesGame.h"
#include "backend/Song.h"
#include "../content/DialogTestSupport.h"
#include "runtime/ClassInfo.h"
#include "runtime/Json.h"
#include "runtime/Record.h"
#include "states/PlayState.h"
#include "states/editors/chart/ChartingState.h"
#include "states/editors/chart/MetaNote.h"

namespace {

using ChartingStateFilesTest = ChartingFilesGame;

TEST_F(ChartingStateFilesTest, SavedChartReloadsAsEdited) {
    openModChart();
    // The edits below index notes 0 to 2 and the start of section 1, so a smaller chart would stop
    // here instead of reading past the lists.
    ASSERT_GE(editor->notes->length(), 4);
    ASSERT_GE(editor->cachedSectionTimes->length(), 3);
    // Edits: a note moved exactly onto the second section's start, a sustain and a type changed,
    // and the sprites left in no particular order.
    const double secondStart = editor->cachedSectionTimes->get(1).toFloat();
    MetaNote* moved = editor->notes->get(0).as<MetaNote>();
    moved->setStrumTime(secondStart);
    MetaNote* held = editor->notes->get(1).as<MetaNote>();
    // Index 2 of an entry is the sustain length, after time and lane.
    held->songData->set(2, 300.0);
    MetaNote* typed = editor->notes->get(2).as<MetaNote>();
    // The note type sits at index 3 and is optional, so a three-element entry has to grow while a
    // longer one is overwritten.
    if (typed->songData->length() < 4) typed->songData->push("Hurt Note");
    else typed->songData->set(3, "Hurt Note");
    // Reversing the sprite list means the saved order can be right only if saving sorts by time
    // itself.
    std::reverse(editor->notes->items.begin(), editor->notes->items.end());

    // The game's loader names the file with backslashes; the message shows it with "/".
    ASSERT_EQ(Song::chartPath, "mods\\data\\blasted\\blasted.json");
    editor->saveChart();
    EXPECT_EQ(output(), "Saved to mods/data/blasted/blasted.json");

    // The text: tab-indented, one line per note entry of "sectionNotes" (the printer breaks a
    // one-line list that holds lists between its entries, keeping each entry on one line).
    const std::string saved = dialogtest::readFile("mods/data/blasted/blasted.json");
    // rfind with position 0 can match only at the start, so a result of 0 means "begins with". The
    // same idiom checks message prefixes throughout these tests.
    EXPECT_EQ(saved.rfind("{\n\t\"", 0), 0u);
    EXPECT_FALSE(std::regex_search(saved, std::regex("\n +")));
    // Three tabs: the root's fields have one, the section objects in "notes" two, and a section's
    // own fields three.
    EXPECT_TRUE(std::regex_search(saved, std::regex("\n\t\t\t\"sectionNotes\": \\[\n")));
    // Matches one entry on a line of its own at four tabs: time, whole-number lane, length and an
    // optional quoted type, as in [600, 2, 300, "Hurt Note"]. Exponents are accepted in the time
    // and the length.
    const std::regex noteLine("\n\t\t\t\t\\[[-0-9.e+]+, [0-9]+, [-0-9.e+]+(, \"[^\"]*\")?\\]");
    // The distance between the iterators is the number of matches, so an entry split over lines or
    // joined with another would make the count differ.
    EXPECT_EQ(std::distance(std::sregex_iterator(saved.begin(), saved.end(), noteLine), std::sregex_iterator()),
              editor->notes->length());

    // What the game's loader reads is what the editor holds: sorted by time per section, the
    // note at a section's start in that section.
    const rt::Value reloaded = Song::getChart("blasted");
    ASSERT_FALSE(reloaded.isNull());
    const std::vector<std::string> sections = sectionsOf(reloaded);
    // Comparing with PlayState::SONG also requires the save to have put the sprites' edits into
    // the chart in memory, not just into the file.
    EXPECT_EQ(sections, sectionsOf(PlayState::SONG));
    std::vector<double> seen;
    const rt::Array* all = rt::getField(reloaded, "notes").asArray();
    for (int32_t s = 0; s < all->length(); ++s) {
        const double start = editor->cachedSectionTimes->get(s).toFloat();
        const double end = editor->cachedSectionTimes->get(s + 1).toFloat();
        // Lower than any time in the chart, so the first note of a section passes the order check.
        double last = -1e300;
        for (const rt::Value& note : rt::getField(all->get(s), "sectionNotes").asArray()->items) {
            const double t = note.asArray()->get(0).toFloat();
            EXPECT_LE(last, t);
            // Times are written with 15 significant digits.
            EXPECT_GE(t, start - 1e-9);
            // The last section has no upper bound to hold its notes to.
            if (s + 1 < all->length()) {
                // The margin is subtracted here, so a note that equals the next section's start
                // apart from rounding fails if it was left in the earlier section.
                EXPECT_LT(t, end - 1e-9);
            }
            last = t;
            seen.push_back(t);
        }
    }
    // The per-section checks can't notice a lost or doubled note; the total does.
    EXPECT_EQ(seen.size(), static_cast<size_t>(editor->notes->length()));
    const std::string second = sections[1];
    // The opening bracket and the comma pin the search to an entry's time, so the same digits
    // inside a length or a longer number don't count.
    EXPECT_NE(second.find("[" + rt::Value(secondStart).toString() + ","), std::string::npos) << second;
    EXPECT_NE(saved.find("\"Hurt Note\""), std::string::npos);
    EXPECT_EQ(text(rt::getField(reloaded, "events")), text(rt::getField(PlayState::SONG, "events")));
}

// A failed save must report the error and change neither the sprites nor the remembered path, so
// that the user can try again.
TEST_F(ChartingStateFilesTest, UnwritableSaveKeepsTheEdits) {
    openModChart();
    const int32_t count = editor->notes->length();
    // 12.5 has an exact binary form, which lets the check after the save compare with plain
    // equality.
    editor->notes->get(0).as<MetaNote>()->setStrumTime(12.5);
    // The chart's folder is gone by the time it is saved.
    fs::remove_all("mods/data/blasted");
    editor->saveChart();
    EXPECT_EQ(output().rfind("Error: ", 0), 0u) << output();
    EXPECT_EQ(editor->notes->length(), count);
    EXPECT_EQ(editor->notes->get(0).as<MetaNote>()->strumTime, 12.5);
    EXPECT_EQ(Song::chartPath, "mods\\data\\blasted\\blasted.json");
    // Saving doesn't recreate the missing folder.
    EXPECT_FALSE(fs::exists("mods/data/blasted"));
}

TEST_F(ChartingStateFilesTest, WritesStayWhereTheUserChose) {
    openEditor();
    const std::string outside = (fs::current_path() / "outside.json").string();
    // A chart path that the user never chose (a script may set one) is saved through the dialog.
    Song::chartPath = outside;
    // Called by name, as a script would. The same argument as false, further down, asks for a
    // dialog outright; with true it still depends on the path having been chosen by the user.
    rt::callMethod(rt::Value(editor), "saveChart", std::vector<rt::Value>{true});
    // Not completed means that a dialog is open and waiting, so nothing has been written yet.
    EXPECT_FALSE(editor->fileDialog->completed);
    EXPECT_FALSE(fs::exists(outside));
    // Ends the waiting dialog before the import below opens its own.
    editor->fileDialog->_fileRef->saveFileDialog_onCancel();
    // A file outside the last chosen folder and outside "mods/" is not written.
    rt::callMethod(rt::Value(editor), "overwriteCheck", std::vector<rt::Value>{outside, "outside.json", "{}"});
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_EQ(output().rfind("Error: Writing outside the chosen folder refused: ", 0), 0u) << output();
    fs::create_directories("mods");
    // "mods/" is accepted although no dialog ever returned it; the folder is made first so that
    // the write itself can succeed.
    rt::callMethod(rt::Value(editor), "overwriteCheck", std::vector<rt::Value>{"mods/inside.json", "inside.json", "{}"});
    EXPECT_EQ(dialogtest::readFile("mods/inside.json"), "{}");

    // A Q-Weave difficulty whose name leads out of the chosen folder writes nothing there.
    dialogtest::writeFile("c.json", R"({"version": "2.0.0", "scrollSpeed": {}, "notes": {"x/../../../escape": [{"t": 1, "d": 0}]}, "events": []})");
    dialogtest::writeFile("m.json", R"({"version": "2.2.3", "songName": "s", "timeChanges": [{"t": 0, "bpm": 100}],
        "playData": {"difficulties": ["x/../../../escape"], "characters": {}}})");
    fs::create_directories("a/b/out");
    // The import asks three times in a row: for the chart, for its metadata and for the target
    // folder. Each handler call below answers the dialog that is then open.
    editor->convertFromQWeave();
    editor->fileDialog->_fileRef->openFileDialog_onSelect((fs::current_path() / "c.json").string());
    editor->fileDialog->_fileRef->openFileDialog_onSelect((fs::current_path() / "m.json").string());
    editor->fileDialog->_fileRef->openFileDialog_onSelect((fs::current_path() / "a/b/out").string());
    // Where the name would lead: from a/b/out, the file "s-x/../../../escape.json" goes into
    // "s-x", then up to out, to a/b and to a, giving a/escape.json.
    EXPECT_FALSE(fs::exists("a/escape.json"));
    EXPECT_FALSE(fs::exists("escape.json"));
    EXPECT_EQ(output().rfind("Error: Writing outside the chosen folder refused: ", 0), 0u) << output();
}

TEST_F(ChartingStateFilesTest, SaveDialogsProposeTheChartsName) {
    openEditor();
    StandInDialog dialog(env);
    // A new chart has no file: "Save" asks, proposing the id of "Test" in its song's folder of
    // the mods (no mod is open).
    editor->openNewChart();
    ASSERT_FALSE(Song::chartPath);
    const std::string chosen = (fs::current_path() / "picked.json").string();
    dialog.answer(chosen);
    editor->saveChart();
    // The answer arrives later, not within saveChart(), so the test has to wait for completion
    // before it looks at any result.
    ASSERT_TRUE(answered([&] { return editor->fileDialog->completed; }));
    EXPECT_NE(dialog.arguments().find("--filename=mods/data/test/test.json\n"), std::string::npos) << dialog.arguments();
    EXPECT_EQ(Song::chartPath, chosen);
    EXPECT_EQ(output(), "Saved to " + chosen);
    EXPECT_EQ(rt::getField(Song::parseJSON(dialogtest::readFile(chosen)), "song").toString(), "Test");

    // Now "Save" writes there at once; "Save as..." asks again with the file's own name, in the
    // song's folder.
    fs::remove(chosen);
    editor->saveChart();
    // Still completed straight after the call: no dialog was opened.
    EXPECT_TRUE(editor->fileDialog->completed);
    EXPECT_TRUE(fs::exists(chosen));
    // Only the file name of this path is proposed again. Its folder, mods/x/data/song, gives way
    // to the one derived from the song "Test".
    Song::chartPath = "mods/x/data/song/song-hard.json";
    dialog.answer(chosen);
    editor->saveChart(false);
    ASSERT_TRUE(answered([&] { return editor->fileDialog->completed; }));
    EXPECT_NE(dialog.arguments().find("--filename=mods/data/test/song-hard.json\n"), std::string::npos) << dialog.arguments();
}

TEST_F(ChartingStateFilesTest, AutosaveAfterTwoMinutesOfUpdatesAtAnyFrameRate) {
    openEditor();
    // Without a chart path the backup's name falls back to "unknown" and its recorded path is
    // null.
    Song::chartPath = std::nullopt;
    editor->autoSaveCap = 2;
    for (const int fps : {30, 60, 144}) {
        SCOPED_TRACE(fps);
        fs::remove_all("backups");
        editor->autoSaveTime = 0;
        // The editor's own frame update, at this frame rate.
        const int due = 120 * fps;
        // Stops one frame short of the limit, where nothing may have been written yet.
        for (int i = 0; i < due - 1; ++i) editor->update(1.0 / fps);
        EXPECT_FALSE(fs::exists("backups"));
        // Two frames and not one, because adding 1/fps thousands of times rounds and the sum may
        // still lie just under 120 seconds at the exact frame. The count of one file below shows
        // that the extra frame doesn't save twice.
        for (int i = 0; i < 2; ++i) editor->update(1.0 / fps);
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator("backups")) names.push_back(entry.path().filename().string());
        ASSERT_EQ(names.size(), 1u);
        EXPECT_TRUE(std::regex_match(names[0], std::regex(R"(unknown_\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d\.bkp)"))) << names[0];
        const std::string backup = dialogtest::readFile("backups/" + names[0]);
        // Backups are compact, on a single line, unlike the tab-indented text of a normal save.
        EXPECT_EQ(backup.find('\n'), std::string::npos);
        const rt::Value record = rt::Json::parse(backup);
        // Checked apart from the null test below, to tell a field that is present and null from
        // one that is absent.
        EXPECT_TRUE(rt::hasField(record, "__original_path"));
        EXPECT_TRUE(rt::getField(record, "__original_path").isNull());
        EXPECT_EQ(text(rt::getField(record, "notes")), text(rt::getField(PlayState::SONG, "notes")));
        // The count has started over after the backup; left running it would stand at about 120.
        EXPECT_LT(editor->autoSaveTime, 1.0 / fps);
    }
    // Off: nothing is written and the count stands still.
    fs::remove_all("backups");
    editor->autoSaveCap = 0;
    editor->autoSaveTime = 0;
    // 10000 frames at 60 fps are about 167 seconds, well past the two minutes that triggered a
    // backup above.
    for (int i = 0; i < 10000; ++i) editor->updateAutoSave(1.0 / 60);
    EXPECT_FALSE(fs::exists("backups"));
    EXPECT_EQ(editor->autoSaveTime, 0);
}

TEST_F(ChartingStateFilesTest, BackupNamesAndPruning) {
    openEditor();
    // The base name loses its folder, with either kind of slash, and its extension. Hyphens in it
    // stay, as the next line shows.
    EXPECT_EQ(ChartingState::backupName(std::string("C:\\charts\\song.json"), 0).substr(0, 5), "song_");
    EXPECT_EQ(ChartingState::backupName(std::string("data/my-song/my-song-hard.json"), 0).substr(0, 13), "my-song-hard_");
    EXPECT_EQ(ChartingState::backupName(std::nullopt, 0).substr(0, 8), "unknown_");

    struct Case {
        int dated;
        int removed;
    };
    // With a limit of 10, twelve dated backups lose the two oldest and nine lose none. Three
    // undated .bkp files lie beside them, so counting those too would make 12 out of 9 and wrongly
    // delete two.
    for (const Case c : {Case{12, 2}, Case{9, 0}}) {
        SCOPED_TRACE(c.dated);
        fs::remove_all("backups");
        fs::create_directories("backups");
        std::vector<std::string> dated;
        for (int i = 0; i < c.dated; ++i) {
            // Days 10 to 21 of one month; a base with "_" in it still dates, and the backups of
            // older versions, with two dots before "bkp", are pruned with the others.
            char name[64];
            // Odd days get the two-dot ending, so the two files to be removed from twelve, days 10
            // and 11, cover both spellings.
            std::snprintf(name, sizeof name, i % 2 ? "my_song_2024-05-%02d_13-45-07..bkp" : "my_song_2024-05-%02d_13-45-07.bkp",
                          10 + i);
            dated.push_back(name);
            dialogtest::writeFile(std::string("backups/") + name, "{}");
        }
        // Names without a usable date: none at all, an underscore but no date, and a date's shape
        // with month 13 and letters for the time. They are neither counted nor deleted.
        for (const char* undated : {"notes.bkp", "a_b..bkp", "x_2024-13-99_aa-bb-cc.bkp"})
            dialogtest::writeFile(std::string("backups/") + undated, "{}");
        // Older than the dated backups, yet kept because it doesn't end in "bkp".
        dialogtest::writeFile("backups/other_2024-05-01_00-00-00.txt", "{}");
        editor->backupLimit = 10;
        editor->pruneBackups();
        // The index rises with the day, so the first c.removed names are the oldest ones.
        for (int i = 0; i < c.dated; ++i) EXPECT_EQ(fs::exists("backups/" + dated[i]), i >= c.removed) << dated[i];
        for (const char* kept : {"notes.bkp", "a_b..bkp", "x_2024-13-99_aa-bb-cc.bkp", "other_2024-05-01_00-00-00.txt"})
            EXPECT_TRUE(fs::exists(std::string("backups/") + kept)) << kept;
    }
    // No limit: nothing goes.
    editor->backupLimit = 0;
    editor->autoSaveChart();
    EXPECT_TRUE(fs::exists("backups/my_song_2024-05-10_13-45-07.bkp"));
}

// A rejected file must leave the chart, the sprites and the dialog state as they were, whichever
// menu action opened it.
TEST_F(ChartingStateFilesTest, BadFilesLeaveTheChartAsItWas) {
    openEditor();
    const std::string before = text(PlayState::SONG);
    const int32_t notes = editor->notes->length();
    // Three kinds of wrong input: JSON that breaks off, valid JSON without a "song", and a chart
    // of the other format.
    dialogtest::writeFile("broken.json", "{\"song\": \"x\", \"notes\": [");
    dialogtest::writeFile("nosong.json", "{\"notes\": []}");
    dialogtest::writeFile("qweave.json", "{\"version\": \"2.0.0\", \"scrollSpeed\": {}, \"events\": [], \"notes\": {}}");
    const std::string broken = (fs::current_path() / "broken.json").string();

    // One rejected file: the action that opens the dialog, the file given to it, and how the error
    // message has to begin. For broken JSON just "Error: " is fixed and the rest is left open.
    struct Case {
        const char* name;
        std::function<void()> start;
        std::string file;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"ChartNotJson", [&] { editor->openChartFile(); }, "broken.json", "Error: "},
        {"ChartWithoutSong", [&] { editor->openChartFile(); }, "nosong.json",
         "Error: File loaded is not a Vorpa Engine/ZRK 0.2.x.x chart."},
        {"EventsNotJson", [&] { editor->openEventsFile(); }, "broken.json", "Error: "},
        {"EventsFromQWeave", [&] { editor->openEventsFile(); }, "qweave.json",
         "Error: File loaded is not a Vorpa Engine chart/events file."},
        {"QWeaveNotJson", [&] { editor->convertFromQWeave(); }, "broken.json", "Error: "},
        {"QWeaveWithoutSpeeds", [&] { editor->convertFromQWeave(); }, "nosong.json",
         "Error: File loaded is not a valid ZRK Q-Weave chart."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.start();
        ASSERT_FALSE(editor->fileDialog->completed);
        editor->fileDialog->_fileRef->openFileDialog_onSelect((fs::current_path() / c.file).string());
        EXPECT_EQ(output().rfind(c.message, 0), 0u) << output();
        // Compared as text, so a change anywhere in the chart shows, not just in its notes.
        EXPECT_EQ(text(PlayState::SONG), before);
        EXPECT_EQ(editor->notes->length(), notes);
        EXPECT_TRUE(editor->fileDialog->completed);
        // No prompt or other substate was opened on top of the editor.
        EXPECT_EQ(editor->subState, nullptr);
    }
    (void)broken;
}

TEST_F(ChartingStateFilesTest, QWeaveImportWritesOneChartPerDifficultyAndTheEvents) {
    openEditor();
    const std::string before = text(PlayState::SONG);
    // The scroll speed has just a "default" entry, and the events mix an ordinary one with a
    // camera focus, so both the fallback and the filtering are exercised.
    dialogtest::writeFile("c.json", R"({"version": "2.0.0", "scrollSpeed": {"default": 2},
        "notes": {"easy": [{"t": 0, "d": 1}], "normal": [{"t": 500, "d": 5, "l": 200}], "hard": [{"t": 900, "d": 2}]},
        "events": [{"t": 100, "e": "Hey!", "v": {"a": "BF", "b": "1"}}, {"t": 0, "e": "FocusCamera", "v": {"char": 0}}]})");
    dialogtest::writeFile("m.json", R"({"version": "2.2.3", "songName": "My Song", "timeChanges": [{"t": 0, "bpm": 120}],
        "playData": {"difficulties": ["easy", "normal", "hard"], "characters": {"player": "bf", "opponent": "dad"}}})");
    fs::create_directories("out");
    editor->convertFromQWeave();
    editor->fileDialog->_fileRef->openFileDialog_onSelect((fs::current_path() / "c.json").string());
    // Completed would be true had the import stopped with an error; false means that it has gone
    // on to ask for the next file.
    ASSERT_FALSE(editor->fileDialog->completed) << output();
    editor->fileDialog->_fileRef->openFileDialog_onSelect((fs::current_path() / "m.json").string());
    ASSERT_FALSE(editor->fileDialog->completed) << output();
    editor->fileDialog->_fileRef->openFileDialog_onSelect((fs::current_path() / "out").string());
    // "My Song" becomes "my-song". The difficulty is appended, except for "normal", which gets the
    // bare name.
    for (const char* file : {"out/my-song-easy.json", "out/my-song.json", "out/my-song-hard.json", "out/events.json"})
        EXPECT_TRUE(fs::exists(file)) << file;
    const rt::Value normal = Song::parseJSON(dialogtest::readFile("out/my-song.json"));
    // The fields t, d and l become time, lane and length in that order.
    EXPECT_EQ(text(rt::getField(rt::getField(normal, "notes").asArray()->get(0), "sectionNotes")), "[[500,5,200]]");
    // Taken from the "default" speed, as "normal" has none of its own.
    EXPECT_EQ(rt::getField(normal, "speed").toFloat(), 2);
    // The camera focus at time 0 isn't in the events file; only "Hey!" is, with its values a and b
    // turned into the two plain values of an event.
    EXPECT_EQ(text(rt::Json::parse(dialogtest::readFile("out/events.json"))),
              R"({"events":[[100,[["Hey!","BF","1"]]]],"format":"vorpa_v1_convert"})");
    EXPECT_EQ(output(), "Files saved successfully to: " + (fs::current_path() / "out").string() + "!");
    // Converting only writes files; the chart open in the editor isn't replaced.
    EXPECT_EQ(text(PlayState::SONG), before);
}

}  // namespace
