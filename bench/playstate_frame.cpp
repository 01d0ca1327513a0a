// One frame of the play state (its update and its draw into the cameras' batches, which are then
// emptied) during a dense song: notes at 24 a second on each side, both characters, the
// girlfriend and a stage of ten sprites, no scripts, everything generated into a temporary
// content folder. `BM_PlayStateFrameOpponentOnly` plays only the opponent's notes;
// `BM_PlayStateFrameBothSides` lets bot play hit the player's notes too, each hit showing its
// judgement sprites, their fades and a splash (`allocationsPerFrame` counts what frames allocate;
// either fails when a timed frame allocates).
// `items_per_second` is frames per second; the target is under 2 ms of CPU a frame.
// `BM_PlayStateFrameWithScripts` adds 10 Lua scripts hooking onUpdate, onBeatHit and goodNoteHit
// and reports the CPU time of its frame beside that of the same frame without scripts.
#include "AllocationCounter.h"
#include "../tests/states/SilentWav.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "backend/ClientPrefs.h"
#include "backend/Song.h"
#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/addons/transition/OrbTransitionableState.h"
#include "orb/system/debug/log/LogStyle.h"
#include "orb/system/frontEnds/CameraFrontEnd.h"
#include "orb/system/frontEnds/PluginFrontEnd.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/util/typeLimit/InitialState.h"
#include "platform/app/Application.h"
#include "platform/app/ManualClock.h"
#include "platform/display/BitmapData.h"
#include "runtime/Function.h"
#include "states/PlayState.h"
#include "vorpalua/GroobaLua.h"

namespace {

constexpr int32_t kSongSeconds = 600;
constexpr int32_t kNotesPerSecond = 24;

void writeFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// An image of 64×64 frames with its Sparrow description, one frame per name.
void writeSheet(const std::string& key, const std::vector<std::string>& frames) {
    std::filesystem::create_directories(std::filesystem::path("mods/images/" + key).parent_path());
    platform::BitmapData(64 * static_cast<int32_t>(frames.size()), 64, true, 0xFFC0C0C0).savePng("mods/images/" + key + ".png");
    std::string xml = "<TextureAtlas imagePath=\"" + std::filesystem::path(key).filename().string() + ".png\">";
    for (size_t i = 0; i < frames.size(); ++i)
        xml += "<SubTexture name=\"" + frames[i] + "\" x=\"" + std::to_string(i * 64) + "\" y=\"0\" width=\"64\" height=\"64\"/>";
    writeFile("mods/images/" + key + ".xml", xml + "</TextureAtlas>");
}

// Characters, icons, notes, receptors, splashes, bars, a stage of sprites, the chart and its
// tracks.
void writeSong(bool playerNotes) {
    std::vector<std::string> noteFrames;
    for (const char* color : {"purple", "blue", "green", "red"})
        for (const char* part : {"0000", " hold piece0000", " hold end0000"}) noteFrames.push_back(color + std::string(part));
    for (const char* lane : {"left", "down", "up", "right"})
        for (const char* part : {" press0000", " confirm0000"}) noteFrames.push_back(lane + std::string(part));
    for (const char* arrow : {"arrowLEFT0000", "arrowDOWN0000", "arrowUP0000", "arrowRIGHT0000"}) noteFrames.push_back(arrow);
    writeSheet("noteSkins/NOTE_assets", noteFrames);
    writeSheet("noteSplashes/noteSplashes", {"note splash purple 10000", "note splash blue 10000",
                                             "note splash green 10000", "note splash red 10000"});
    for (const char* judgement : {"sick", "good", "bad", "shit", "combo", "num0", "num1", "num2", "num3", "num4", "num5",
                                  "num6", "num7", "num8", "num9"})
        platform::BitmapData(40, 20, true, 0xFFFFFFFF).savePng(std::string("mods/images/") + judgement + ".png");
    platform::BitmapData(600, 20, true, 0xFF000000).savePng("mods/images/healthBar.png");
    platform::BitmapData(400, 10, true, 0xFF000000).savePng("mods/images/timeBar.png");
    std::filesystem::create_directories("mods/images/icons");
    platform::BitmapData(64 * 5, 64, true, 0xFF4080C0).savePng("mods/images/chars.png");
    std::string xml = R"(<TextureAtlas imagePath="chars.png">)";
    const char* prefixes[] = {"idle", "left", "down", "up", "right"};
    for (int32_t i = 0; i < 5; ++i)
        xml += std::string(R"(<SubTexture name=")") + prefixes[i] + R"(0000" x=")" + std::to_string(i * 64) +
               R"(" y="0" width="64" height="64"/>)";
    writeFile("mods/images/chars.xml", xml + "</TextureAtlas>");
    std::string animations;
    const char* names[] = {"idle", "singLEFT", "singDOWN", "singUP", "singRIGHT"};
    for (int32_t i = 0; i < 5; ++i)
        animations += std::string(i ? "," : "") + R"({"anim":")" + names[i] + R"(","name":")" + prefixes[i] +
                      R"(","fps":24,"loop":false})";
    for (const char* who : {"bf", "dad", "gf"}) {
        writeFile(std::string("mods/characters/") + who + ".json",
                  R"({"image":"chars","scale":1,"sing_duration":4,"healthicon":")" + std::string(who) +
                      R"(","healthbar_colors":[10,20,30],"animations":[)" + animations + "]}");
        platform::BitmapData(300, 150, true, 0xFF00FF00).savePng(std::string("mods/images/icons/") + who + ".png");
    }
    platform::BitmapData(256, 256, true, 0xFF808080).savePng("mods/images/scenery.png");
    std::string objects;
    for (int32_t i = 0; i < 10; ++i)
        objects += std::string(i ? "," : "") + R"({"type":"sprite","name":"prop)" + std::to_string(i) +
                   R"(","image":"scenery","x":)" + std::to_string(i * 120) + R"(,"y":100})";
    writeFile("mods/stages/bench.json", R"({"defaultZoom":0.9,"boyfriend":[770,100],"girlfriend":[400,130],)"
                                        R"("opponent":[100,100],"objects":[)" + objects +
                                            R"(,{"type":"gf"},{"type":"dad"},{"type":"boyfriend"}]})");

    std::string sections;
    const int32_t sectionMs = 2000;  // 4 beats at 120 BPM
    for (int32_t s = 0; s < kSongSeconds * 1000 / sectionMs; ++s) {
        std::string notes;
        for (int32_t n = 0; n < kNotesPerSecond * 2; ++n) {
            const int32_t time = s * sectionMs + n * sectionMs / (kNotesPerSecond * 2);
            notes += std::string(n ? "," : "") + "[" + std::to_string(time) + "," + std::to_string(4 + n % 4) + "]";
            if (playerNotes) notes += ",[" + std::to_string(time) + "," + std::to_string(n % 4) + "]";
        }
        sections += std::string(s ? "," : "") + R"({"sectionBeats":4,"mustHitSection":false,"sectionNotes":[)" +
                    notes + "]}";
    }
    writeFile("mods/data/bench/bench.json",
              R"({"song":{"song":"Bench","bpm":120,"speed":1,"needsVoices":true,"player1":"bf","player2":"dad",)"
              R"("gfVersion":"gf","stage":"bench","events":[],"format":"vorpa_v1","notes":[)" +
                  sections + "]}}");
    writeFile("mods/songs/bench/Inst.ogg", silentWav(kSongSeconds * 1000LL));
    writeFile("mods/songs/bench/Voices.ogg", silentWav(kSongSeconds * 1000LL));
}

// One 1280×720 game in a small headless window on a manual clock, kept for the whole run.
struct Headless {
    static Headless& get() {
        static Headless headless;
        return headless;
    }
    void frame() {
        now += 1000.0 / 60;
        app->runFrame();
    }

    std::unique_ptr<platform::Application> app;
    rt::Ref<OrbGame> game;
    double now = 0;

private:
    Headless() {
        platform::WindowAttributes attributes;
        attributes.title = "bench";
        attributes.width = 128;
        attributes.height = 72;
        app = std::make_unique<platform::Application>(attributes, std::make_unique<platform::ManualClock>());
        game = rt::make<OrbGame>(1280, 720, InitialState(), 60, 60, true);
        game->getTimer = rt::Value(rt::makeFunction("now", 0, [this](std::span<const rt::Value>) { return rt::Value(now); }));
        app->root().addChild(game);
        app->runFrame();
    }
};

// The run's content folder: made empty and entered, then left and removed.
class ContentFolder {
public:
    ContentFolder() : previous_(std::filesystem::current_path()) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        std::filesystem::current_path(folder_);
    }
    ~ContentFolder() {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(folder_);
    }

private:
    std::filesystem::path previous_;
    std::filesystem::path folder_ = std::filesystem::temp_directory_path() / "grooba-bench-playstate";
};

// The bench song's play state, run through its countdown into the stream of notes.
rt::Ref<PlayState> startSong(bool playerNotes) {
    LogStyle::WARNING->throwException = false;
    Headless& headless = Headless::get();
    ClientPrefs::data->gameplaySettings->set("botplay", playerNotes);
    Song::loadFromJson("bench");
    OrbTransitionableState::skipNextTransOut = true;
    auto play = rt::make<PlayState>();
    OrbG::switchState(NextState(rt::Ref<OrbState>(play)));
    for (int32_t i = 0; i < 400; ++i) headless.frame();
    // The frames run faster than real time, so the clock follows frame time alone: the music
    // is let go (it would pull the clock back to what has really played).
    OrbG::sound->music = nullptr;
    return play;
}

// One frame as the game steps it: the plugins (the tween manager) and the state's update, the
// draw into the cameras' batches, which are then emptied.
void oneFrame(PlayState& play) {
    OrbG::plugins->update(1.0 / 60);
    play.update(1.0 / 60);
    OrbG::plugins->draw();
    play.draw();
    for (const rt::Value& entry : OrbG::cameras->list->items)
        if (auto* camera = entry.as<OrbCamera>()) camera->clearDrawStack();
}

void leaveSong() {
    OrbG::switchState(NextState(rt::Ref<OrbState>(rt::make<OrbState>())));
    Headless::get().frame();
}

// Frames run before the timed ones: 11 s of song, in which the time text shows every digit, as
// every song does in its first seconds.
constexpr int32_t kWarmFrames = 660;

void measurePlayState(benchmark::State& state, bool playerNotes) {
    const ContentFolder folder;
    writeSong(playerNotes);
    const rt::Ref<PlayState> play = startSong(playerNotes);
    for (int32_t i = 0; i < kWarmFrames; ++i) oneFrame(*play);
    size_t made = 0;
    {
        const bench::AllocationWatch watch;
        for (auto _ : state) oneFrame(*play);
        made = watch.made();
    }
    state.counters["allocationsPerFrame"] =
        benchmark::Counter(static_cast<double>(made), benchmark::Counter::kAvgIterations);
    state.counters["notesOnField"] = play->notes ? play->notes->length : 0;
    state.SetItemsProcessed(state.iterations());
    if (made != 0) state.SkipWithError("a timed frame allocated");
    leaveSong();
}

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A song script of a mod: it counts what it hears; "counts" answers "updates,beats,hits".
constexpr const char* kHookScript = R"(local updates, beats, hits, lastBeat = 0, 0, 0, 0
function onUpdate(elapsed) updates = updates + 1 end
function onBeatHit() beats = beats + 1; lastBeat = curBeat end
function goodNoteHit(id, direction, noteType, isSustainNote) hits = hits + 1 end
function counts() return updates .. ',' .. beats .. ',' .. hits end
)";
constexpr int32_t kScripts = 10;

// The frame with both sides playing and 10 Lua scripts hooking onUpdate, onBeatHit and
// goodNoteHit, beside the same frame without scripts measured first in this run.
void BM_PlayStateFrameWithScripts(benchmark::State& state) {
    const ContentFolder folder;
    writeSong(true);
    constexpr int32_t kReferenceFrames = 1500;
    const rt::Ref<PlayState> plain = startSong(true);
    for (int32_t i = 0; i < 60; ++i) oneFrame(*plain);
    const double referenceStart = cpuSeconds();
    for (int32_t i = 0; i < kReferenceFrames; ++i) oneFrame(*plain);
    const double referenceUs = (cpuSeconds() - referenceStart) * 1e6 / kReferenceFrames;
    leaveSong();

    for (int32_t i = 0; i < kScripts; ++i) writeFile("mods/scripts/hooks" + std::to_string(i) + ".lua", kHookScript);
    const rt::Ref<PlayState> scripted = startSong(true);
    if (scripted->luaArray->length() != kScripts) state.SkipWithError("the scripts did not start");
    for (int32_t i = 0; i < 60; ++i) oneFrame(*scripted);
    const double start = cpuSeconds();
    for (auto _ : state) oneFrame(*scripted);
    const double scriptsUs = (cpuSeconds() - start) * 1e6 / static_cast<double>(state.iterations());
    const std::string heard = rt::deref(scripted->luaArray->get(0).as<GroobaLua>()).call("counts").toString();
    if (heard.ends_with(",0")) state.SkipWithError(("the scripts heard no hit: " + heard).c_str());
    state.counters["referenceCpuUs"] = referenceUs;
    state.counters["scriptsCpuUs"] = scriptsUs;
    state.counters["ratio"] = scriptsUs / referenceUs;
    state.SetItemsProcessed(state.iterations());
    leaveSong();
}

void BM_PlayStateFrameOpponentOnly(benchmark::State& state) { measurePlayState(state, false); }
void BM_PlayStateFrameBothSides(benchmark::State& state) { measurePlayState(state, true); }
BENCHMARK(BM_PlayStateFrameOpponentOnly)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayStateFrameBothSides)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayStateFrameWithScripts)->Iterations(1500)->Unit(benchmark::kMicrosecond);

}  // namespace
