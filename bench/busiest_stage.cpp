// One frame of the busiest stage: the street stage under the play state during a song, with its
// rain post-process on the game camera and its traffic running, updated, drawn and rendered
// through GL on a headless window (Mesa's software renderer when no GPU is present). Scenery,
// props, characters and the song are generated into a temporary content folder at a realistic
// size. The time shown is CPU time per frame; `allocationsPerFrame` counts allocations, and the
// run fails when a timed frame allocates.
#include "AllocationCounter.h"
#include "../tests/states/SilentWav.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "backend/ClientPrefs.h"
#include "backend/Song.h"
#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/addons/transition/OrbTransitionableState.h"
#include "orb/system/debug/log/LogStyle.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/util/typeLimit/InitialState.h"
#include "platform/app/Application.h"
#include "platform/app/ManualClock.h"
#include "platform/assets/Assets.h"
#include "platform/display/BitmapData.h"
#include "runtime/Function.h"
#include "states/PlayState.h"
#include "states/stages/HarborStreets.h"

namespace {

// Sets both the audio length and the chart length: at two seconds a section, 300 gives 150
// sections.
constexpr int32_t kSongSeconds = 300;

// Makes the parent folders first, since an ofstream does not create them. The path is relative, so
// the file lands under whatever folder is current when this runs.
void writeFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

void writeImage(const std::string& key, int32_t width, int32_t height) {
    std::filesystem::create_directories(std::filesystem::path("mods/images/" + key).parent_path());
    platform::BitmapData(width, height, true, 0xFF607080).savePng("mods/images/" + key + ".png");
}

// A sheet of 128×128 frames, `count` per prefix, named prefix + "0000", "0001" ...
void writeSheet(const std::string& key, const std::vector<std::string>& prefixes, int32_t count = 2) {
    // One row of cells: four car prefixes with two frames each make a sheet 128 * 2 * 4 = 1024
    // wide.
    writeImage(key, 128 * count * static_cast<int32_t>(prefixes.size()), 128);
    std::string xml = "<TextureAtlas imagePath=\"" + std::filesystem::path(key).filename().string() + ".png\">";
    // Runs on across prefixes without a reset, so each frame gets its own cell: with two frames a
    // prefix, the second prefix starts at x = 256.
    int32_t x = 0;
    for (const std::string& prefix : prefixes)
        for (int32_t i = 0; i < count; ++i, x += 128) {
            char number[8];
            std::snprintf(number, sizeof number, "%04d", i);
            xml += "<SubTexture name=\"" + prefix + number + "\" x=\"" + std::to_string(x) +
                   "\" y=\"0\" width=\"128\" height=\"128\"/>";
        }
    writeFile("mods/images/" + key + ".xml", xml + "</TextureAtlas>");
}

// A texture-atlas folder whose main symbol shows `symbol`, `frames` frames long.
void writeAtlas(const std::string& key, const std::string& symbol, int32_t frames) {
    // The folder gets a picture, a sprite map with one sprite covering all of it, and an animation
    // that refers to that sprite as "body".
    const std::string base = "mods/images/" + key + "/";
    std::filesystem::create_directories(base);
    platform::BitmapData(128, 128, true, 0xFFC08040).savePng(base + "spritemap1.png");
    writeFile(base + "spritemap1.json", R"({"ATLAS":{"SPRITES":[{"SPRITE":{"name":"body","x":0,"y":0,"w":128,"h":128,"rotated":false}}]},)"
                                        R"("meta":{"image":"spritemap1.png","size":{"w":128,"h":128}}})");
    // Used twice, so the main timeline and the symbol it shows are equally long; each is a single
    // keyframe held for that many frames.
    const std::string count = std::to_string(frames);
    writeFile(base + "Animation.json",
              R"({"AN":{"N":"Stage","SN":"main","TL":{"L":[{"LN":"L","FR":[{"I":0,"DU":)" + count +
                  R"(,"E":[{"SI":{"SN":")" + symbol + R"(","IN":"","ST":"G","FF":0,"LP":"LP","TRP":{"x":0,"y":0},)"
                  R"("M3D":[1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1]}}]}]}]}},"SD":{"S":[{"SN":")" + symbol +
                  R"(","TL":{"L":[{"LN":"s","FR":[{"I":0,"DU":)" + count +
                  R"(,"E":[{"ASI":{"N":"body","POS":{"x":0,"y":0}}}]}]}]}}]},"MD":{"FRT":24}})");
}

// Writes everything the stage, the characters and the song load, all by relative path, so the
// temporary folder must already be current and no state that needs the content may be built yet.
void writeSong() {
    std::vector<std::string> noteFrames;
    // Three names a colour, such as "purple", "purple hold piece" and "purple hold end";
    // writeSheet then adds the frame number.
    for (const char* color : {"purple", "blue", "green", "red"})
        for (const char* part : {"", " hold piece", " hold end"}) noteFrames.push_back(color + std::string(part));
    for (const char* lane : {"left", "down", "up", "right"})
        for (const char* part : {" press", " confirm"}) noteFrames.push_back(lane + std::string(part));
    for (const char* arrow : {"arrowLEFT", "arrowDOWN", "arrowUP", "arrowRIGHT"}) noteFrames.push_back(arrow);
    // 12 note names, 8 lane names and 4 arrows at one frame each: 24 cells, a sheet 3072 wide.
    writeSheet("noteSkins/NOTE_assets", noteFrames, 1);
    for (const char* key : {"harborStreets/harborSkyline", "harborStreets/harborForegroundCity",
                            "harborStreets/harborConstruction", "harborStreets/harborHighwayLights",
                            "harborStreets/harborHighwayLights_lightmap", "harborStreets/harborHighway",
                            "harborStreets/harborSmog", "harborStreets/harborTraffic_lightmap",
                            "harborStreets/harborForeground", "SpraycanPile", "duzo/stereoBG"})
        writeImage(key, 1024, 512);
    writeImage("harborStreets/harborSkybox", 1024, 512);
    writeSheet("harborStreets/harborCars", {"car1", "car2", "car3", "car4"});
    writeSheet("harborStreets/harborTraffic", {"redtogreen", "greentored"});
    writeSheet("duzo/dUzoViz", {"viz1", "viz2", "viz3", "viz4", "viz5", "viz6", "viz7"});
    writeSheet("spraypaintExplosionEZ", {"explosion round 1 short0"});
    // The trailing 0 belongs to the prefix, so the frames are named "Pop00000" and "Pop00001".
    writeSheet("ViraBullet", {"Pop0", "Bullet0"});
    writeAtlas("duzo/duzoSystem", "Duzo System", 10);
    writeAtlas("duzo/systemEyes", "a bot eyes lookin", 36);
    writeAtlas("spraycanAtlas", "Can with Labels", 43);
    writeSheet("chars", {"idle", "left", "down", "up", "right"}, 1);
    std::string animations;
    const char* names[] = {"idle", "singLEFT", "singDOWN", "singUP", "singRIGHT"};
    const char* prefixes[] = {"idle", "left", "down", "up", "right"};
    // names and prefixes are parallel arrays: entry 1 makes "singLEFT" play the frames that start
    // with "left".
    for (int32_t i = 0; i < 5; ++i)
        animations += std::string(i ? "," : "") + R"({"anim":")" + names[i] + R"(","name":")" + prefixes[i] +
                      R"(","fps":24,"loop":false})";
    // All three characters share the one "chars" sheet; the chart below casts bf and dad as its
    // players.
    for (const char* who : {"bf", "dad", "vedo"})
        writeFile(std::string("mods/characters/") + who + ".json",
                  R"({"image":"chars","scale":1,"sing_duration":4,"healthicon":"face","animations":[)" + animations + "]}");
    // Eight notes a second on the opponent's side, so the opponent and the cars keep moving.
    std::string sections;
    // A section is four beats at 120 bpm, which is 2000 ms, hence half as many sections as
    // seconds.
    for (int32_t s = 0; s < kSongSeconds / 2; ++s) {
        std::string notes;
        // 16 notes 125 ms apart fill the 2000 ms exactly; the lanes cycle through 4, 5, 6, 7
        // whichever way mustHitSection is set.
        for (int32_t n = 0; n < 16; ++n)
            notes += std::string(n ? "," : "") + "[" + std::to_string(s * 2000 + n * 125) + "," + std::to_string(4 + n % 4) + "]";
        sections += std::string(s ? "," : "") + R"({"sectionBeats":4,"mustHitSection":)" + (s % 2 ? "true" : "false") +
                    R"(,"sectionNotes":[)" + notes + "]}";
    }
    writeFile("mods/data/street/street.json",
              R"({"song":{"song":"Street","bpm":120,"speed":1,"needsVoices":true,"player1":"bf","player2":"dad",)"
              R"("stage":"harborStreets","events":[],"format":"vorpa_v1","notes":[)" + sections + "]}}");
    writeFile("mods/songs/street/Inst.ogg", silentWav(kSongSeconds * 1000LL));
    writeFile("mods/songs/street/Voices.ogg", silentWav(kSongSeconds * 1000LL));
}

void BM_StreetStageFrame(benchmark::State& state) {
    // The working directory belongs to the whole process, so it is kept here to be put back after
    // the run.
    const std::filesystem::path previous = std::filesystem::current_path();
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "grooba-bench-street";
    // Clears what an interrupted earlier run may have left, so only content written now is loaded.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    writeSong();
    // The game's embedded assets (the placeholder image among them), registered as the game's
    // preloader does.
    platform::Assets::loadLibrary("default", std::string(BUILD_OUTPUT_DIR) + "/manifest/default.json");
    LogStyle::WARNING->throwException = false;
    ClientPrefs::data->shaders = true;
    ClientPrefs::data->lowQuality = false;

    platform::WindowAttributes attributes;
    attributes.title = "bench";
    attributes.width = 1280;
    attributes.height = 720;
    // The game's timer function holds a reference to this variable, so it is declared before the
    // app and the game and outlives both.
    double now = 0;
    auto app = std::make_unique<platform::Application>(attributes, std::make_unique<platform::ManualClock>());
    auto game = rt::make<OrbGame>(1280, 720, InitialState(), 60, 60, true);
    game->getTimer = rt::Value(rt::makeFunction("now", 0, [&now](std::span<const rt::Value>) { return rt::Value(now); }));
    app->root().addChild(game);
    app->runFrame();
    // Moves the timer by one 60 Hz step, about 16.67 ms, before running the frame, so game time
    // depends on the number of frames and not on how fast they run.
    const auto frame = [&] {
        now += 1000.0 / 60;
        app->runFrame();
    };

    Song::loadFromJson("street");
    OrbTransitionableState::skipNextTransOut = true;
    // Kept in a variable because the stage is fetched from it once the warm-up frames have built
    // it.
    auto play = rt::make<PlayState>();
    OrbG::switchState(NextState(rt::Ref<OrbState>(play)));
    for (int32_t i = 0; i < 300; ++i) frame();
    // The frames run faster than real time: the clock follows frame time alone.
    OrbG::sound->music = nullptr;
    const rt::Ref<HarborStreets> stage(play->stages->get(0).as<HarborStreets>());
    // A run without rain or traffic would time a much lighter frame, so it is reported as an error
    // instead. The stage is tested first because the other two tests read through it.
    if (!stage || !stage->rainShader || !stage->harborCars) {
        state.SkipWithError("the street stage did not build with its rain and traffic");
        return;
    }
    // 11 s of song before the timed frames, in which the time text shows every digit, as every
    // song does in its first seconds.
    for (int32_t i = 0; i < 660; ++i) frame();
    // Counts frames during which a car is under way, not separate trips, so it can reach the
    // iteration count.
    int32_t trips = 0;
    size_t made = 0;
    {
        // Built after the warm-up and confined to this block, so neither loading nor teardown is
        // counted, and call-stack tracing ends with the block.
        const bench::AllocationWatch watch;
        for (auto _ : state) {
            frame();
            trips += stage->carInterruptable ? 0 : 1;
        }
        // Read before the counters below are filled in, as adding them may itself allocate.
        made = watch.made();
    }
    // Divided by the iteration count: 600 allocations in 1200 frames show as 0.5. The check
    // further down uses the raw total, so a single allocation still fails the run.
    state.counters["allocationsPerFrame"] =
        benchmark::Counter(static_cast<double>(made), benchmark::Counter::kAvgIterations);
    state.counters["framesWithCarDriving"] = trips;
    state.counters["rainTime"] = stage->rainShader->time;
    state.SetItemsProcessed(state.iterations());
    if (made != 0) state.SkipWithError("a timed frame allocated");

    // Switching to an empty state lets the game end the play state while the window still exists;
    // the frame after it carries the switch out.
    OrbG::switchState(NextState(rt::Ref<OrbState>(rt::make<OrbState>())));
    frame();
    // Teardown runs from the inside out: the game leaves the display list and is released before
    // the application that showed it.
    app->root().removeChild(game.get());
    game = nullptr;
    app.reset();
    platform::Assets::unloadLibrary("default");
    // Leaves the temporary folder before deleting it, so the process is not left in a directory
    // that no longer exists.
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
}

// The fixed count keeps the run inside the song: 300 + 660 + 1200 frames are 36 s of game time out
// of 300. A count chosen by the library could differ between machines and time other parts of the
// song.
BENCHMARK(BM_StreetStageFrame)->Iterations(1200)->Unit(benchmark::kMillisecond);

}  // namespace
