// A mod with one malformed or extreme file of a kind the game reads, played on the generated
// content from the title through a song of free play and its pause menu, and through a week of
// the story menu and back: the game goes on, and the save keeps what it held.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>

#include "GeneratedGame.h"
#include "backend/Highscore.h"
#include "backend/Mods.h"
#include "orb/input/keyboard/OrbKey.h"
#include "orb/util/OrbSave.h"
#include "states/CreditsState.h"
#include "states/FreeplayState.h"
#include "states/MainMenuState.h"
#include "substates/PauseSubState.h"

namespace {

const std::string kMod = "mods/hostile/";

struct HostileFile {
    const char* name;
    // Files relative to the working folder and their bytes; an empty text writes nothing.
    std::vector<std::pair<std::string, std::string>> files;
    // How many of the two songs (the free-play one, the week's first) are played: none when their
    // chart cannot be read; only the week's when their audio is no sound, which song selection
    // refuses (a week plays on without it, and does not count).
    int32_t played = 2;
    // A piece of the console line that reports the file, when the game reports it.
    std::string reported;

    friend void PrintTo(const HostileFile& row, std::ostream* out) { *out << row.name; }
};

std::filesystem::path generated(const std::string& relative) {
    return std::filesystem::path(BUILD_OUTPUT_DIR) / "assets" / relative;
}

std::string bytesOf(const std::filesystem::path& path, size_t most) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(most, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(most));
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

uint32_t crc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFF;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

// A PNG of side × side pixels by its header, then an empty pixel chunk (the header is read up to
// it); the default side is the largest a bitmap may have.
std::string hugePngHeader(uint32_t side = 16384) {
    const auto big = [](uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    const std::string header = "IHDR" + big(side) + big(side) + std::string{8, 6, 0, 0, 0};
    return std::string("\x89PNG\r\n\x1a\n", 8) + big(13) + header + big(crc32(header)) + big(0) + "IDAT" +
           big(crc32("IDAT")) + big(0) + "IEND" + big(crc32("IEND"));
}

// The first bytes of a real PNG.
std::string truncatedPng() {
    const std::filesystem::path picture = generated("shared/images/characters/BOYFRIEND.png");
    return bytesOf(picture, 60);
}

// A Lua script that makes sprites of a packer sheet, a texture atlas and a shader of the mod.
const char* kSpriteScript = R"(
function onCreatePost()
  makeAnimatedLuaSprite('packed', 'hostilePacker', 0, 0, 'packer')
  addAnimationByPrefix('packed', 'a', 'frame', 24, true)
  addLuaSprite('packed')
  makeOrbAnimateSprite('atlas', 0, 0, 'hostileAtlas')
  addLuaSprite('atlas')
  makeLuaSprite('shaded', nil, 0, 0)
  makeGraphic('shaded', 10, 10, 'FFFFFF')
  addLuaSprite('shaded')
  initLuaShader('hostile')
  setSpriteShader('shaded', 'hostile')
end
)";

std::vector<HostileFile> hostileFiles() {
    const std::string chart = kMod + "data/tutorial/";
    // Free play takes the hard chart, the story menu the normal one.
    const auto charts = [&](const std::string& text) {
        return std::vector<std::pair<std::string, std::string>>{{chart + "tutorial.json", text},
                                                                {chart + "tutorial-hard.json", text}};
    };
    return {
        {"ChartValues",
         charts(R"({"song":{"song":"Tutorial","bpm":-128,"speed":"fast","offset":1e308,"player1":"bf","player2":"gf",)"
           R"("stage":"stage","events":[null,"x",[5]],"notes":[null,{"sectionBeats":1e308,"mustHitSection":true,)"
           R"("changeBPM":true,"bpm":0,"sectionNotes":[[1000,"a",0],[500,0,1e308],null,[-1,-1],["x",2]]}]}})"),
         2, R"(tutorial-hard.json: "bpm" is -128)"},
        {"ChartTruncated", charts(R"({"song":{"song":"Tutorial","bpm":)"), 0},
        {"ChartNotAnObject", charts("[1, 2, 3]"), 0},
        {"Events", {{chart + "events.json", R"({"events":[[5],null,"x",[1e308,[null,5,["Hey!",null]]]]})"}}, 2,
         "events.json: event 0 is [5]"},
        {"Stage",
         {{kMod + "stages/stage.json",
           R"({"defaultZoom":"x","camera_speed":1e308,"boyfriend":[null],"girlfriend":"x","opponent":[1e308,-1e308],)"
           R"("isPixelStage":5,"stageUI":7,"objects":[null,5,{"type":"sprite","name":"a","image":5,)"
           R"("scale":[1e308,"a"],"scroll":null,"alpha":"x","angle":1e308}]})"}},
         2, R"(stages/stage.json: "defaultZoom" is x)"},
        {"Character",
         {{kMod + "characters/bf.json",
           R"({"image":"characters/BOYFRIEND","scale":1e308,"sing_duration":-1e308,"healthicon":null,"healthbar_colors":["a",1e308],)"
           R"("position":"x","camera_position":[null],"animations":[null,5,{"anim":"idle","name":null,"fps":"x",)"
           R"("indices":[1e308,-5,"x"],"offsets":[1e308],"loop":"yes"}]})"}},
         2, R"(characters/bf.json: "scale" is 1e+308)"},
        {"Week",
         {{kMod + "weeks/tutorial.json",
           R"({"songs":[null,["Tutorial"],[5,"gf",[1e308]]],"weekCharacters":5,"storyName":null,)"
           R"("startUnlocked":true,"difficulties":7})"}}},
        {"WeekList", {{kMod + "weeks/weekList.txt", "../../weeks/x\n\n|||\n" + std::string(300, 'w') + "\n"}}},
        {"PackTruncated", {{kMod + "pack.json", R"({"runsGlobally": true, "color": [1e308, "x")"}}},
        {"ModsList", {{"modsList.txt", "hostile|1|x|\n|\n|||\n../..|1\n"}}},
        {"Language", {{kMod + "data/en-US.lang", ":\n::::\nscore_text:{9999999999}{1}{\nrating_:\n\xff\xfe\n"}}},
        {"Credits", {{kMod + "data/credits.txt", "::::\n::\nName::x:0xZZ\n\n::::::::\n"}}},
        {"Achievements", {{kMod + "data/achievements.json", R"([null,5,{"name":5,"save":null,"maxScore":1e308}])"}}},
        {"Splashes", {{kMod + "images/noteSplashes/noteSplashes.json", R"({"animations":{"a":5},"scale":)"}}},
        {"Dialogue",
         {{chart + "dialogue.json",
           R"({"dialogue":[null,5,{"portrait":5,"speed":"x","boxState":7,"expression":null},)"
           R"({"portrait":"bf","speed":-1e308,"text":null}]})"}}},
        {"Portrait",
         {{kMod + "images/dialogue/bf.json",
           R"({"scale":1e308,"position":["x"],"image":5,"animations":[null,5,{"anim":"talk","idle_offsets":[1e308]}]})"}},
         2, R"(images/dialogue/bf.json: "scale" is 1e+308)"},
        {"LetterTable", {{kMod + "images/alphabet.json", R"({"allowed":5,"characters":{"a":{"offsets":["x"]}})"}}},
        {"Sparrow",
         {{kMod + "images/characters/BOYFRIEND.xml",
           R"(<TextureAtlas imagePath="BOYFRIEND.png"><SubTexture name="BF idle dance0000" x="-5" y="1e308")"
           R"( width="NaN" height="-4" frameX="1e308"/><SubTexture/><Sub)"}}},
        {"PngTruncated", {{kMod + "images/characters/BOYFRIEND.png", truncatedPng()}}},
        {"PngHuge", {{kMod + "images/characters/BOYFRIEND.png", hugePngHeader()}}},
        // Past the size limit: refused as unreadable by the stage's scenery, the characters, the
        // preloader and a script's sprites (a packer sheet, a texture atlas's sprite map).
        {"PngOverTheSizeLimit",
         {{kMod + "images/stageback.png", hugePngHeader(60000)},
          {kMod + "images/characters/BOYFRIEND.png", hugePngHeader(60000)}},
         2, "Bitmap not found: " + kMod + "images/stageback.png"},
        {"ScriptImagesOverTheSizeLimit",
         {{kMod + "scripts/sprites.lua", kSpriteScript},
          {kMod + "images/hostilePacker.png", hugePngHeader(60000)},
          {kMod + "images/hostilePacker.txt", "frame = 0 0 10 10\n"},
          {kMod + "images/hostileAtlas/Animation.json", R"({"AN":{"N":"a","SN":"a","TL":{"L":[]}},"SD":{"S":[]}})"},
          {kMod + "images/hostileAtlas/spritemap1.json",
           R"({"ATLAS":{"SPRITES":[]},"meta":{"image":"spritemap1.png"}})"},
          {kMod + "images/hostileAtlas/spritemap1.png", hugePngHeader(60000)}},
         2, "Bitmap not found: " + kMod + "images/hostilePacker.png"},
        {"OggTruncated", {{kMod + "songs/tutorial/Inst.ogg", bytesOf(generated("songs/tutorial/Inst.ogg"), 300)}}, 1},
        {"PackerAtlasAndShader",
         {{kMod + "scripts/sprites.lua", kSpriteScript},
          {kMod + "images/hostilePacker.png", hugePngHeader()},
          {kMod + "images/hostilePacker.txt", "frame = -5 1e308 NaN x\n=\n frame = 0 0 -1 -1\n"},
          {kMod + "images/hostileAtlas/Animation.json", R"({"AN":{"TL":{"L":[{"FR":[{"DU":1e308,"E":[5]}]}]}},"SD":5})"},
          {kMod + "images/hostileAtlas/spritemap1.json", R"({"ATLAS":{"SPRITES":[null,{"SPRITE":{"w":-1}}]},"meta":5})"},
          {kMod + "shaders/hostile.frag", "#pragma header\nvoid main() { gl_FragColor = nonsense(; }\n"}}},
        {"Scripts",
         {{kMod + "scripts/broken.lua", "function onCreate( error"},
          {kMod + "scripts/failing.lua",
           "function onUpdate() error('every frame') end\nfunction onCreatePost() setProperty(nil, nil) end"},
          {kMod + "scripts/broken.hx", "function onCreate() { var x = ; }"},
          {kMod + "scripts/failing.hx", "function onUpdate(e) { null.x = 1; }"}}},
    };
}

class HostileMod : public GeneratedGame, public ::testing::WithParamInterface<HostileFile> {
protected:
    int32_t songsPlayed = 0;
    void SetUp() override {
        GeneratedGame::SetUp();
        write(kMod + "pack.json", R"({"name": "Hostile", "runsGlobally": true})");
        write("modsList.txt", "hostile|1\n");
        for (const auto& [path, bytes] : GetParam().files) write(path, bytes);
        Mods::pushGlobalMods();
        Mods::loadTopMod();
    }
    void TearDown() override {
        // Free play chose the hard chart.
        PlayState::storyDifficulty = 1;
        GeneratedGame::TearDown();
    }

    // What the save holds before the run, and a check that a fresh read of it still does.
    void keepInTheSave() {
        ClientPrefs::data->flashing = false;
        ClientPrefs::saveSettings();
        Highscore::setScore("hostile-check", 4321);
    }
    void expectTheSaveKept() {
        OrbG::save->flush();
        rebindSave();
        ASSERT_TRUE(OrbG::save->get_data().isHeap());
        EXPECT_EQ(rt::getField(OrbG::save->get_data(), "flashing"), rt::Value(false));
        Highscore::songScores = rt::make<rt::StringMap>();
        Highscore::load();
        EXPECT_EQ(Highscore::songScores->get("hostile-check"), rt::Value(4321));
    }

    // The song the menu opened, unless it refused the song, played past its countdown (the
    // player reads any dialogue through with accept), paused and resumed, then left through the
    // pause menu.
    void playAndLeave(bool opened) {
        if (!opened) return;
        // The story menu's song loads on the preloader's threads first.
        PlayState* play = reach<PlayState>(900);
        EXPECT_NE(play, nullptr) << "the song the menu took opened";
        if (!play) return;
        for (int32_t i = 1; i <= 900 && current<PlayState>() == play && !play->startedCountdown; ++i) {
            if (i % 20 == 0) press(OrbKey::SPACE);
            else frames(1);
        }
        if (current<PlayState>() != play) return;
        ++songsPlayed;
        frames(60);
        play->openPauseMenu();
        frames(10);
        press(OrbKey::ENTER);
        frames(30);
        play->openPauseMenu();
        frames(10);
        press(OrbKey::UP);
        press(OrbKey::ENTER);
        for (int32_t i = 0; i < 300 && current<PlayState>(); ++i) frames(1);
        EXPECT_FALSE(current<PlayState>()) << "the song was left";
    }
};

TEST_P(HostileMod, TheGameGoesOnAndTheSaveIsKept) {
    keepInTheSave();
    try {
        TitleState::initialized = false;
        auto title = enter(rt::make<TitleState>());
        framesUntil([&] { return !title->splashActive; }, 400);
        press(OrbKey::ENTER);
        press(OrbKey::ENTER);
        EXPECT_NE(reach<MainMenuState>(900), nullptr);

        ASSERT_NE(open(rt::make<CreditsState>()), nullptr);
        frames(20);

        FreeplayState* freeplay = open(rt::make<FreeplayState>());
        ASSERT_NE(freeplay, nullptr);
        freeplay->selectSong("tutorial");
        playAndLeave(freeplay->selectedSomethin);

        StoryMenuState::curWeek = 0;
        StoryMenuState* story = open(rt::make<StoryMenuState>());
        ASSERT_NE(story, nullptr);
        frames(30);
        story->selectWeek();
        playAndLeave(story->selectedWeek);
        frames(10);
    } catch (const std::exception& error) {
        const size_t from = traces.size() > 5 ? traces.size() - 5 : 0;
        std::string last;
        for (size_t i = from; i < traces.size(); ++i) last += "\n  " + traces[i];
        FAIL() << error.what() << last;
    }
    expectTheSaveKept();
    EXPECT_EQ(songsPlayed, GetParam().played) << "the free-play song and the week's first song";
    if (const std::string& piece = GetParam().reported; !piece.empty())
        EXPECT_TRUE(std::any_of(traces.begin(), traces.end(),
                                [&](const std::string& line) { return line.find(piece) != std::string::npos; }))
            << "a console line with: " << piece;
}

INSTANTIATE_TEST_SUITE_P(Files, HostileMod, ::testing::ValuesIn(hostileFiles()),
                         [](const ::testing::TestParamInfo<HostileFile>& info) { return std::string(info.param.name); });

}  // namespace
