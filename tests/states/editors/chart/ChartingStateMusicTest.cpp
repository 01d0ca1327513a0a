#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include <unistd.h>

#include "ChartingFilesGame.h"
#include "backend/Conductor.h"
#include "backend/ui/VorpaUIDropDownMenu.h"
#include "orb/OrbG.h"
#include "orb/sound/OrbSound.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "platform/display/BitmapData.h"
#include "platform/media/AudioBuffer.h"
#include "platform/media/Sound.h"

namespace {

// A 1 kHz WAV of the given interleaved samples (one sample a millisecond per channel).
rt::Ref<platform::Sound> pcmSound(const std::vector<int16_t>& samples, uint16_t channels) {
    std::string bytes = "RIFF";
    auto u32 = [&](uint32_t v) { bytes.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { bytes.append(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t size = static_cast<uint32_t>(samples.size() * 2);
    u32(36 + size);
    bytes += "WAVEfmt ";
    u32(16), u16(1), u16(channels), u32(1000), u32(1000u * channels * 2), u16(channels * 2), u16(16);
    bytes += "data";
    u32(size);
    bytes.append(reinterpret_cast<const char*>(samples.data()), size);
    return platform::Sound::fromBytes(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

std::vector<double> row(const rt::Value& table, int channel, int side) {
    std::vector<double> out;
    for (const rt::Value& v : table.asArray()->get(channel).asArray()->get(side).asArray()->items) out.push_back(v.toFloat());
    return out;
}

using ChartingStateMusicTest = ChartingFilesGame;

TEST_F(ChartingStateMusicTest, WaveformPeaksOfTheDecodedSamples) {
    openEditor();
    // Stereo: left 16384 then -16384, right the opposite, and the extremes of the raw values.
    const auto stereo = pcmSound({16384, -16384, -16384, 16384, -32768, -1, 0, 0}, 2);
    ASSERT_NE(stereo, nullptr);
    ASSERT_NE(stereo->audioBuffer(), nullptr);
    // Two samples a row over four milliseconds: a row ends at every second sample, the one at
    // the boundary included, so the first row holds the first sample only.
    const rt::Value table = editor->waveformData(rt::Value(stereo), rt::Value(), 0, 4, 1, rt::Value(), 2.0);
    const double half = 16384 / 65535.0;
    EXPECT_EQ(row(table, 0, 1), (std::vector<double>{half, 0, 0}));
    // The raw value 32768 reads as -32767 / 65535, and 65535 as 0.
    EXPECT_EQ(row(table, 0, 0), (std::vector<double>{0, 32767 / 65535.0, 0}));
    EXPECT_EQ(row(table, 1, 0), (std::vector<double>{16383 / 65535.0, 0, 0}));
    EXPECT_EQ(row(table, 1, 1), (std::vector<double>{0, half, 0}));

    // Mono repeats the left values on the right; a start before 0 counts rows of silence.
    const auto mono = pcmSound({16384, 16384, -16384, -16384}, 1);
    const rt::Value early = editor->waveformData(rt::Value(mono), rt::Value(), -2, 2, 2, rt::Value(), 2.0);
    EXPECT_EQ(row(early, 0, 1), (std::vector<double>{0, 2 * half, 2 * half}));
    EXPECT_EQ(row(early, 0, 0), (std::vector<double>{0, 0, 2 * 16383 / 65535.0}));
    EXPECT_EQ(row(early, 1, 1), row(early, 0, 1));
    EXPECT_EQ(row(early, 1, 0), row(early, 0, 0));
    // A section that ends where it starts makes no row; no sound gives a fresh table.
    EXPECT_EQ(row(editor->waveformData(rt::Value(mono), rt::Value(), 3, 3, 1, rt::Value(), 4.0), 0, 0),
              std::vector<double>{0});
    EXPECT_EQ(text(editor->waveformData(rt::Value(), rt::Value(), 0, 10)), "[[[0],[0]],[[0],[0]]]");
    // Out-of-range numbers from a script end quickly.
    EXPECT_NO_THROW(editor->waveformData(rt::Value(mono), rt::Value(), -1e308, 1e308, NAN, rt::Value(42), -5.0));
}

// A long track is read from its file around the section only, and gives the very peaks of the
// same samples held in memory: inside the track, across its end and before its start.
TEST_F(ChartingStateMusicTest, WaveformOfAStreamedTrackMatchesTheDecodedOne) {
    openEditor();
    std::vector<int16_t> samples(2 * 1000 * 1500);  // 25 minutes of stereo at 1 kHz: streamed
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(std::lround(30000 * std::sin(double(i) * 0.37) * ((i / 7919) % 3) / 2.0));
    const auto whole = pcmSound(samples, 2);
    ASSERT_NE(whole, nullptr);
    ASSERT_FALSE(whole->audioBuffer()->streamed());
    const auto path = std::filesystem::temp_directory_path() / ("waveform-streamed-track-" + std::to_string(::getpid()) + ".wav");
    {
        std::string bytes = "RIFF";
        auto u32 = [&](uint32_t v) { bytes.append(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { bytes.append(reinterpret_cast<const char*>(&v), 2); };
        const auto size = static_cast<uint32_t>(samples.size() * 2);
        u32(36 + size);
        bytes += "WAVEfmt ";
        u32(16), u16(1), u16(2), u32(1000), u32(4000), u16(4), u16(16);
        bytes += "data";
        u32(size);
        bytes.append(reinterpret_cast<const char*>(samples.data()), size);
        std::ofstream(path, std::ios::binary) << bytes;
    }
    const auto streamed = platform::Sound::fromFile(path.string());
    std::filesystem::remove(path);
    ASSERT_NE(streamed, nullptr);
    ASSERT_TRUE(streamed->audioBuffer()->streamed());

    const struct {
        double start, end, rows;
    } sections[] = {{0, 2000, 640}, {734567, 736789, 700}, {1499000, 1502500, 640}, {-1500, 900, 300}, {12345, 12346, 10}};
    for (const auto& s : sections) {
        const rt::Value a = editor->waveformData(rt::Value(whole), rt::Value(), s.start, s.end, 1, rt::Value(), s.rows);
        const rt::Value b = editor->waveformData(rt::Value(streamed), rt::Value(), s.start, s.end, 1, rt::Value(), s.rows);
        for (int c = 0; c < 2; ++c)
            for (int side = 0; side < 2; ++side) EXPECT_EQ(row(a, c, side), row(b, c, side)) << s.start << " " << c << side;
    }
}

TEST_F(ChartingStateMusicTest, WaveformOfTheInstrumentalForTheShownSection) {
    openEditor();
    editor->waveformEnabled = false;
    editor->updateWaveform();
    EXPECT_FALSE(editor->waveformSprite->visible);

    editor->waveformEnabled = true;
    editor->waveformTarget = "inst";
    editor->curSec = 2;
    editor->loadSection();
    editor->updateWaveform();
    ASSERT_TRUE(editor->waveformSprite->visible);
    const rt::Ref<platform::BitmapData> pixels = editor->waveformSprite->get_pixels();
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels->width(), 320);
    EXPECT_EQ(pixels->height(), static_cast<int32_t>(editor->gridBg->get_height()));
    int32_t drawn = 0;
    for (int32_t y = 0; y < pixels->height(); ++y)
        if (pixels->getPixel32(160, y) == 0xFFFFFFFF || pixels->getPixel32(159, y) == 0xFFFFFFFF) ++drawn;
    EXPECT_GT(drawn, pixels->height() / 2);

    // No opponent track loaded: shown, but empty.
    editor->opponentVocals->cleanup(true);
    editor->waveformTarget = "opp";
    editor->updateWaveform();
    EXPECT_TRUE(editor->waveformSprite->visible);
    for (int32_t y = 0; y < pixels->height(); y += 7) EXPECT_EQ(pixels->getPixel32(160, y) >> 24, 0u);
}

TEST_F(ChartingStateMusicTest, TracksPlayTogetherWithTheirVolumes) {
    openEditor();
    ASSERT_NE(OrbG::sound->music, nullptr);
    EXPECT_GT(editor->vocals->get_length(), 0);
    EXPECT_GT(editor->opponentVocals->get_length(), 0);
    editor->setSongPlaying(true);
    EXPECT_TRUE(OrbG::sound->music->get_playing());
    EXPECT_TRUE(editor->vocals->get_playing());
    EXPECT_TRUE(editor->opponentVocals->get_playing());
    editor->setSongPlaying(false);
    EXPECT_FALSE(OrbG::sound->music->get_playing());
    EXPECT_FALSE(editor->vocals->get_playing());
    for (const rt::Value& member : editor->strumLineNotes->members->items) EXPECT_DOUBLE_EQ(member.as<StrumNote>()->alpha, 0.4);

    editor->playbackRate = 1.5;
    editor->setPitch();
    EXPECT_DOUBLE_EQ(OrbG::sound->music->get_pitch(), 1.5);
    EXPECT_DOUBLE_EQ(editor->opponentVocals->get_pitch(), 1.5);

    editor->onSongComplete();
    const double end = OrbG::sound->music->get_length() - 1;
    EXPECT_DOUBLE_EQ(Conductor::songPosition, end);
    EXPECT_EQ(editor->curSec, rt::getField(PlayState::SONG, "notes").asArray()->length() - 1);

    // A chart without vocals leaves both tracks empty.
    rt::setField(PlayState::SONG, "needsVoices", false);
    editor->loadMusic();
    EXPECT_EQ(editor->vocals->_sound, nullptr);
    EXPECT_EQ(editor->opponentVocals->_sound, nullptr);
    EXPECT_NE(OrbG::sound->music->_sound, nullptr);
}

TEST_F(ChartingStateMusicTest, NoteTypeAndEventListsFromTheModFolders) {
    openEditor();
    fs::create_directories("mods/custom_notetypes/Sub.txt");
    for (const char* file : {"Hurt Note.lua", "Spin.lua", "Spin.txt", "README.txt", "readme.txt", ".txt", "Loud.TXT"})
        dialogtest::writeFile(std::string("mods/custom_notetypes/") + file, "");
    fs::create_directories("mods/custom_events");
    dialogtest::writeFile("mods/custom_events/Shake.txt", "Shakes the screen.");
    // An event file that cannot be read (here a link to nothing) has no help text.
    fs::create_symlink("nowhere.txt", "mods/custom_events/Broken.txt");
    fs::create_directories("mods/data/chart");
    dialogtest::writeFile("mods/data/chart/notetypes.txt", "Spin\nExtra\n");
    Song::chartPath = "mods\\data\\chart\\chart.json";

    if (!editor->noteTypeDropDown) editor->noteTypeDropDown = rt::make<VorpaUIDropDownMenu>();
    if (!editor->eventDropDown) editor->eventDropDown = rt::make<VorpaUIDropDownMenu>();
    editor->noteTypeDropDown->set_list(rt::make<rt::Array>(std::initializer_list<rt::Value>{"1. Alt Animation"}));
    editor->noteTypeDropDown->set_selectedLabel("1. Alt Animation");
    editor->reloadNotesDropdowns();

    std::vector<std::string> types;
    for (const rt::Value& v : editor->noteTypes->items) types.push_back(v.toString());
    // The folder's names in its listing order (Spin once, README but not readme, no file named
    // only ".txt", no folder, no capital extension) around the built-in types at their indexes;
    // the mod's Hurt Note keeps its own place; the chart's own list adds Extra.
    ASSERT_EQ(types.size(), 9u) << text(rt::Value(editor->noteTypes));
    const std::vector<std::pair<size_t, std::string>> builtIns = {{0, ""}, {1, "Alt Animation"}, {2, "Hey!"}, {4, "GF Sing"}, {5, "No Animation"}};
    for (const auto& [at, name] : builtIns) EXPECT_EQ(types[at], name);
    std::vector<std::string> found = {types[3], types[6], types[7]};
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"Hurt Note", "README", "Spin"}));
    EXPECT_EQ(types[8], "Extra");
    EXPECT_EQ(editor->noteTypeDropDown->selectedLabel, "1. Alt Animation");
    EXPECT_EQ(editor->noteTypeDropDown->list->get(0).toString(), "");
    EXPECT_EQ(editor->noteTypeDropDown->list->get(8).toString(), "8. Extra");

    const int32_t builtIn = ChartingState::defaultEvents->length();
    ASSERT_EQ(editor->eventsList->length(), builtIn + 2);
    std::vector<std::string> custom = {text(editor->eventsList->get(builtIn)), text(editor->eventsList->get(builtIn + 1))};
    std::sort(custom.begin(), custom.end());
    EXPECT_EQ(custom, (std::vector<std::string>{R"(["Broken",""])", R"(["Shake","Shakes the screen."])"}));
    const int32_t shake = text(editor->eventsList->get(builtIn)).find("Shake") != std::string::npos ? builtIn : builtIn + 1;
    EXPECT_EQ(editor->eventDropDown->list->get(shake).toString(), std::to_string(shake) + ". Shake");

    // A list file's names first, then the folders' files, each once.
    fs::create_directories("mods/characters");
    dialogtest::writeFile("mods/characters/zed.json", "{}");
    dialogtest::writeFile("mods/characters/bf.json", "{}");
    fs::create_directories("mods/data");
    dialogtest::writeFile("mods/data/characterList.txt", "bf\n  dad \n\n");
    const rt::Ref<rt::Array> characters = editor->loadFileList("characters/", std::string("data/characterList.txt"));
    ASSERT_GE(characters->length(), 3);
    EXPECT_EQ(characters->get(0).toString(), "bf");
    EXPECT_EQ(characters->get(1).toString(), "dad");
    int32_t zeds = 0, bfs = 0;
    for (const rt::Value& name : characters->items) {
        zeds += name.toString() == "zed";
        bfs += name.toString() == "bf";
    }
    EXPECT_EQ(zeds, 1);
    EXPECT_EQ(bfs, 1);
}

}  // namespace
