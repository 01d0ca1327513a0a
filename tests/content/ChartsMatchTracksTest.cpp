// Each generated chart against its tracks: every note on the sixteenth-note grid of the chart's
// tempo, and the tracks as long as the last note with its sustain.
#include <vorbis/vorbisfile.h>

#include <cmath>

#include "GeneratedAssets.h"

namespace {

// Length of an Ogg Vorbis file in seconds. A file that can't be opened records a failure and
// returns -1, which also fails the caller's 60 to 90 second check.
double trackSeconds(const std::filesystem::path& path) {
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) {
        ADD_FAILURE() << "cannot decode " << path;
        return -1;
    }
    // Index -1 asks for the total over all logical streams in the file.
    const double seconds = ov_time_total(&file, -1);
    ov_clear(&file);
    return seconds;
}

struct ChartTiming {
    int notes = 0;
    double endMs = 0;  // where the last note, with its sustain, ends
};

// Walks the sections with their tempo changes and checks each note's place on the grid.
ChartTiming checkGrid(const nlohmann::json& chart) {
    ChartTiming timing;
    double bpm = chart["bpm"], sectionStart = 0;
    for (const auto& section : chart["notes"]) {
        // A new tempo stays in force for the following sections until another one replaces it.
        if (section.value("changeBPM", false)) bpm = section["bpm"];
        // A sixteenth is a quarter of a beat, so 60000 / 4 / bpm ms: at 120 bpm a step is 125 ms
        // and a section of 4 beats lasts 2000 ms.
        const double stepMs = 15000.0 / bpm, beats = section.value("sectionBeats", 4.0);
        const double sectionEnd = sectionStart + beats * 4 * stepMs;
        for (const auto& note : section["sectionNotes"]) {
            const double time = note[0], sustain = note[2];
            const int lane = note[1];
            // Steps count from the section's own start, because earlier sections may have run at
            // another tempo. At 120 bpm a note at 2250 ms in a section starting at 2000 ms is on
            // step 2.
            const double steps = (time - sectionStart) / stepMs;
            EXPECT_NEAR(steps, std::round(steps), 1e-6) << "note at " << time << " ms is off the grid";
            // The end is exclusive: a note exactly on the boundary belongs to the next section.
            EXPECT_TRUE(time >= sectionStart - 1e-6 && time < sectionEnd) << "note at " << time << " ms outside its section";
            EXPECT_TRUE(lane >= 0 && lane < 8) << lane;
            // The maximum is kept because an earlier note with a long sustain can outlast the ones
            // after it.
            timing.endMs = std::max(timing.endMs, time + sustain);
            ++timing.notes;
        }
        // Start times aren't stored in the chart; they add up from the section lengths, so an
        // empty section still moves the next one along.
        sectionStart = sectionEnd;
    }
    return timing;
}

}  // namespace

TEST(ChartsMatchTracks, NotesLieOnTheGridAndTheTracksEndWithTheLastNote) {
    const auto songs = content::root() / "songs";
    ASSERT_TRUE(std::filesystem::is_directory(songs));
    for (const auto& entry : std::filesystem::directory_iterator(songs)) {
        const std::string folder = entry.path().filename().string();
        SCOPED_TRACE(folder);
        const double inst = trackSeconds(entry.path() / "Inst.ogg");
        EXPECT_TRUE(inst >= 60 && inst <= 90) << inst << " s";
        for (const char* voices : {"Voices-Player.ogg", "Voices-Opponent.ogg"})
            EXPECT_NEAR(trackSeconds(entry.path() / voices), inst, 0.01) << voices;

        // Difficulties grow denser; each ends where the music does.
        int fewer = 0;
        // The empty suffix is the middle difficulty, as in "cannons.json" between
        // "cannons-easy.json" and "cannons-hard.json". Since the count starts at 0, even the easy
        // chart needs at least one note.
        for (const char* suffix : {"-easy", "", "-hard"}) {
            SCOPED_TRACE(std::string("difficulty ") + suffix);
            const nlohmann::json chart = content::readJson(content::shared("data/" + folder + "/" + folder + suffix + ".json"));
            const ChartTiming timing = checkGrid(chart);
            EXPECT_GT(timing.notes, fewer);
            fewer = timing.notes;
            EXPECT_NEAR(timing.endMs / 1000, inst, 0.01);
        }
    }
}

TEST(ChartsMatchTracks, TheBattlefieldSongsChangeTempo) {
    for (const char* song : {"cannons", "overload"}) {
        const nlohmann::json chart = content::readJson(content::shared(std::string("data/") + song + "/" + song + ".json"));
        const auto& sections = chart["notes"];
        EXPECT_TRUE(std::any_of(sections.begin(), sections.end(), [&](const nlohmann::json& s) {
            // The flag is tested first, so "bpm" is read just from sections that change it. A
            // flagged section repeating the chart's opening tempo doesn't count.
            return s.value("changeBPM", false) && s["bpm"] != chart["bpm"];
        })) << song;
    }
}

TEST(ChartsMatchTracks, EveryWeekSongHasItsFolders) {
    for (const auto& weekFile : content::jsonFiles(content::shared("weeks"))) {
        const nlohmann::json week = content::readJson(weekFile);
        ASSERT_FALSE(week["songs"].empty()) << weekFile;
        for (const auto& song : week["songs"]) {
            std::string folder = song[0];
            // Folder names are the song's title in lower case with dashes for spaces: "My Song"
            // becomes "my-song".
            std::replace(folder.begin(), folder.end(), ' ', '-');
            // The unsigned char parameter keeps bytes above 127 from reaching tolower as negative
            // numbers, which is undefined.
            std::transform(folder.begin(), folder.end(), folder.begin(), [](unsigned char c) { return char(std::tolower(c)); });
            EXPECT_TRUE(std::filesystem::is_regular_file(content::root() / "songs" / folder / "Inst.ogg")) << folder;
            EXPECT_TRUE(std::filesystem::is_regular_file(content::shared("data/" + folder + "/" + folder + ".json"))) << folder;
        }
    }
}
