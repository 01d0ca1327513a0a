// Cost of the chart editor on a generated 5-minute chart of 10,000 notes and 100 events (four
// tempos, both sides, sustains and note types) with a real instrumental track, on the build's
// generated content. Targets: opening it (the chart file read, the section cache and every
// sprite made) under 300 ms; a frame while the music plays and the grid scrolls under 2 ms of CPU
// with no allocation; selecting all and moving the selection one row under 30 ms, both as the
// editor's Ctrl+A does (the current section's notes and events) and for every note and event of
// the chart; undoing and redoing the whole chart's move under 30 ms; saving the chart file under 50 ms; the waveform of one
// section of a 3-minute track under 5 ms; and the resident memory of the open editor under
// 100 MB above that of the main menu (`editorAboveMenusMB`).
#include "AllocationCounter.h"
#include "HeadlessGame.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "backend/Conductor.h"
#include "backend/Controls.h"
#include "backend/Song.h"
#include "orb/OrbG.h"
#include "orb/addons/transition/OrbTransitionableState.h"
#include "orb/system/debug/log/LogStyle.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "platform/assets/Assets.h"
#include "platform/media/SoundMixer.h"
#include "states/MainMenuState.h"
#include "states/PlayState.h"
#include "states/editors/chart/ChartingState.h"
#include "states/editors/chart/MetaNote.h"

namespace {

void writeFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A stereo 44.1 kHz track of `seconds`: a tone whose loudness rises and falls every beat, as a
// WAV file (the sound loader reads it by its contents, whatever its name).
void writeTrack(const std::string& path, int32_t seconds) {
    constexpr int32_t rate = 44100;
    const uint32_t frames = static_cast<uint32_t>(rate) * seconds;
    std::vector<int16_t> samples(size_t(frames) * 2);
    for (uint32_t i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        const double envelope = 0.2 + 0.8 * (1 - std::fmod(t * 2.5, 1.0));
        const double wave = std::sin(t * 2 * 3.141592653589793 * 220) * envelope;
        samples[2 * i] = static_cast<int16_t>(wave * 20000);
        samples[2 * i + 1] = static_cast<int16_t>(wave * 15000);
    }
    std::string out = "RIFF";
    auto put32 = [&](uint32_t v) { for (int k = 0; k < 4; ++k) out += char((v >> (8 * k)) & 0xFF); };
    auto put16 = [&](uint32_t v) { for (int k = 0; k < 2; ++k) out += char((v >> (8 * k)) & 0xFF); };
    const uint32_t bytes = frames * 4;
    put32(36 + bytes);
    out += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(2);
    put32(rate);
    put32(rate * 4);
    put16(4);
    put16(16);
    out += "data";
    put32(bytes);
    out.append(reinterpret_cast<const char*>(samples.data()), bytes);
    writeFile(path, out);
}

// The chart "bench" of `seconds` with `noteCount` notes and `eventCount` events: sections of four
// beats whose tempo changes at each quarter of the song (150, 180, 120, 165 BPM), notes spread
// evenly over both sides' lanes, every seventh with a sustain, every eleventh of a type.
std::string chartText(const std::string& name, double seconds, int32_t noteCount, int32_t eventCount) {
    const double bpms[] = {150, 180, 120, 165};
    std::vector<double> starts, lengths, tempos;
    for (double t = 0; t < seconds * 1000;) {
        const double bpm = bpms[std::min<size_t>(3, size_t(4 * t / (seconds * 1000)))];
        starts.push_back(t);
        lengths.push_back(4 * 60000 / bpm);
        tempos.push_back(bpm);
        t += lengths.back();
    }
    const size_t sections = starts.size();
    std::string notes;
    int32_t placed = 0;
    for (size_t s = 0; s < sections; ++s) {
        const int32_t count = int32_t((s + 1) * noteCount / sections) - placed;
        std::string list;
        for (int32_t k = 0; k < count; ++k, ++placed) {
            const double time = starts[s] + lengths[s] * k / count;
            list += std::string(k ? "," : "") + "[" + std::to_string(time) + "," + std::to_string((placed * 3 + s) % 8) +
                    "," + (placed % 7 == 0 ? std::to_string(lengths[s] / 8) : std::string("0")) +
                    (placed % 11 == 0 ? ",\"Hurt Note\"" : placed % 13 == 0 ? ",\"Alt Animation\"" : "") + "]";
        }
        const bool change = s > 0 && tempos[s] != tempos[s - 1];
        notes += std::string(s ? "," : "") + R"({"sectionBeats":4,"mustHitSection":)" + (s % 2 ? "true" : "false") +
                 R"(,"gfSection":false,"altAnim":false,"changeBPM":)" + (change ? "true" : "false") +
                 R"(,"bpm":)" + std::to_string(tempos[s]) + R"(,"sectionNotes":[)" + list + "]}";
    }
    std::string events;
    for (int32_t e = 0; e < eventCount; ++e)
        events += std::string(e ? "," : "") + "[" + std::to_string(seconds * 1000 * e / eventCount + 10) +
                  R"(,[["Hey!","BF","0.6"]]])";
    return R"({"song":{"song":")" + name + R"(","bpm":150,"speed":2.4,"needsVoices":false,"player1":"bf",)"
           R"("player2":"dad","gfVersion":"gf","stage":"stage","format":"vorpa_v1","events":[)" + events +
           R"(],"notes":[)" + notes + "]}}";
}

size_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * size_t(sysconf(_SC_PAGESIZE));
}

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The game at 1280 × 720 in a folder of its own holding the songs "bench" (5 minutes, 10,000
// notes, 100 events) and "bench3" (3 minutes), with the generated content linked in.
struct EditorBench {
    EditorBench() : previous(std::filesystem::current_path()), headless(1280, 720) {
        // A folder of this run's own, so that two runs at once keep apart.
        folder = std::filesystem::temp_directory_path() / ("grooba-bench-chart-editor-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
        std::filesystem::create_directory_symlink(std::filesystem::path(BUILD_OUTPUT_DIR) / "assets", "assets");
        writeFile("mods/data/bench/bench.json", chartText("bench", 300, 10000, 100));
        writeTrack("mods/songs/bench/Inst.ogg", 300);
        writeFile("mods/data/bench3/bench3.json", chartText("bench3", 180, 2000, 20));
        writeTrack("mods/songs/bench3/Inst.ogg", 180);
        setenv("GROOBA_NO_FILE_PORTAL", "1", 1);
        platform::Assets::loadLibrary("default", std::string(BUILD_OUTPUT_DIR) + "/manifest/default.json");
        LogStyle::WARNING->throwException = false;
        Controls::instance = rt::make<Controls>();
    }
    ~EditorBench() {
        editor = nullptr;
        show(rt::make<OrbState>());
        platform::Assets::unloadLibrary("default");
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
    }
    void frame() {
        headless.frame();
        platform::SoundMixer::update();
    }
    void show(rt::Ref<OrbState> next) {
        OrbTransitionableState::skipNextTransOut = true;
        OrbG::switchState(NextState(next));
        frame();
    }
    // Reads the chart file and makes the editor current on it.
    void open(const std::string& song = "bench") {
        Song::loadFromJson(song, song);
        editor = rt::make<ChartingState>();
        show(rt::Ref<OrbState>(editor));
    }
    bool ready(int32_t notes) const {
        return editor && editor->notes->length() == notes && OrbG::sound->music;
    }
    // Every note and event sprite of the chart selected, as one "Select Note" step.
    void selectAll() {
        auto all = rt::make<rt::Array>(editor->notes->items);
        for (const rt::Value& v : editor->events->items) all->push(v);
        select(all);
    }
    // The sprites shown for the current section selected, as the editor's Ctrl+A does.
    void selectSection() { select(rt::make<rt::Array>(editor->curRenderedNotes->members->items)); }
    void select(const rt::Ref<rt::Array>& sprites) {
        const rt::Ref<rt::Array> old = editor->selectedNotes;
        editor->selectedNotes = sprites;
        auto data = rt::make<rt::Record>();
        data->set("current", rt::Value(rt::make<rt::Array>(editor->selectedNotes->items)));
        data->set("old", rt::Value(old));
        editor->addUndoAction("Select Note", rt::Value(data));
        editor->onSelectNote();
    }
    // The selection picked up under the cursor, dragged `rows` rows and put down, as a
    // Ctrl-drag does.
    void moveSelection(int32_t rows) {
        const double y = editor->gridBg->y + ChartingState::GRID_SIZE * 4;
        OrbG::mouse->x = static_cast<int32_t>(editor->gridBg->x + ChartingState::GRID_SIZE * 1.5);
        OrbG::mouse->y = static_cast<int32_t>(y);
        editor->moveSelectedNotes(0, y);
        OrbG::mouse->y = static_cast<int32_t>(y + ChartingState::GRID_SIZE * rows);
        editor->updateMouseEditing();
        editor->stopMovingNotes();
    }

    std::filesystem::path previous;
    std::filesystem::path folder;
    bench::HeadlessGame headless;
    rt::Ref<ChartingState> editor;
};

// One game for the whole program: each benchmark opens the editor anew on it. It goes at the
// end of `main`, while the engine's own statics (the sound mixer's list among them) still live.
std::unique_ptr<EditorBench> sharedBench;

EditorBench& shared() {
    if (!sharedBench) sharedBench = std::make_unique<EditorBench>();
    return *sharedBench;
}

// The shared game with the editor opened on the 5-minute chart and one frame shown; false
// (the benchmark skipped) when it did not open with its notes and music.
bool openTheLongChart(benchmark::State& state, EditorBench& bench) {
    bench.open();
    if (!bench.ready(10000)) {
        state.SkipWithError("the chart did not open with its 10,000 notes and music");
        return false;
    }
    bench.frame();
    return true;
}

void BM_OpenChart(benchmark::State& state) {
    EditorBench& bench = shared();
    for (auto _ : state) {
        bench.open();
        state.PauseTiming();
        if (!bench.ready(10000)) {
            state.SkipWithError("the chart did not open with its 10,000 notes and music");
            return;
        }
        bench.editor = nullptr;
        bench.show(rt::make<OrbState>());
        state.ResumeTiming();
    }
}

double cpuMs(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The benchmark's time is the game's thread's CPU; `processCpuMs` adds every other thread's,
// llvmpipe's rasterising threads among them, which stand in for a graphics card. A frame in
// which the playhead enters a new section brings new sprites and labels into view; the others
// are steady frames, whose allocations are counted apart (`steadyAllocations`, target 0). The
// counts are reported rather than failing the run, so that the times still show.
void BM_PlayingFrame(benchmark::State& state) {
    EditorBench& bench = shared();
    if (!openTheLongChart(state, bench)) return;
    for (int32_t i = 0; i < 120; ++i) bench.frame();
    bench.editor->setSongPlaying(true);
    // Textures, glyphs and draw batches reach their size over the first seconds.
    for (int32_t i = 0; i < 300; ++i) bench.frame();
    const double before = Conductor::songPosition;
    const double processBefore = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
    size_t steady = 0, entering = 0, sectionsEntered = 0;
    for (auto _ : state) {
        const int32_t section = bench.editor->curSec;
        const bench::AllocationWatch watch;
        bench.frame();
        const bool entered = bench.editor->curSec != section;
        (entered ? entering : steady) += watch.made();
        sectionsEntered += entered;
    }
    const double frames = double(state.iterations());
    state.counters["processCpuMs"] = (cpuMs(CLOCK_PROCESS_CPUTIME_ID) - processBefore) / frames;
    state.counters["steadyAllocations"] = double(steady);
    state.counters["sectionEntryAllocations"] = double(entering);
    state.counters["sectionsEntered"] = double(sectionsEntered);
    state.counters["songMsPlayed"] = Conductor::songPosition - before;
}

// Selects with `select` and moves the selection one row, down and up in turn.
template <class Select>
void selectAndMoveOneRow(benchmark::State& state, EditorBench& bench, Select select) {
    int32_t direction = 1;
    for (auto _ : state) {
        select();
        bench.moveSelection(direction);
        direction = -direction;
    }
    state.counters["moved"] = bench.editor->selectedNotes->length();
}

void BM_SelectAllAndMoveOneRow(benchmark::State& state) {
    EditorBench& bench = shared();
    if (!openTheLongChart(state, bench)) return;
    selectAndMoveOneRow(state, bench, [&] { bench.selectAll(); });
}

void BM_SelectSectionAndMoveOneRow(benchmark::State& state) {
    EditorBench& bench = shared();
    if (!openTheLongChart(state, bench)) return;
    bench.editor->loadSection(40);
    bench.frame();
    selectAndMoveOneRow(state, bench, [&] { bench.selectSection(); });
}

void BM_UndoRedoMove(benchmark::State& state) {
    EditorBench& bench = shared();
    if (!openTheLongChart(state, bench)) return;
    bench.selectAll();
    bench.moveSelection(1);
    for (auto _ : state) {
        bench.editor->undo();
        bench.editor->redo();
    }
    state.counters["notes"] = bench.editor->notes->length();
}

void BM_SaveChart(benchmark::State& state) {
    EditorBench& bench = shared();
    if (!openTheLongChart(state, bench)) return;
    for (auto _ : state) bench.editor->saveChart();
    state.counters["bytes"] = double(std::filesystem::file_size("mods/data/bench/bench.json"));
}

void BM_WaveformOfASection(benchmark::State& state) {
    EditorBench& bench = shared();
    bench.open("bench3");
    if (!bench.ready(2000)) {
        state.SkipWithError("the 3-minute chart did not open with its music");
        return;
    }
    bench.editor->waveformEnabled = true;
    bench.editor->loadSection(40);
    bench.frame();
    for (auto _ : state) bench.editor->updateWaveform();
}

// Not timed: the resident memory, first of the program's runs, with the main menu shown, then with the editor open on the chart.
void BM_ResidentMemory(benchmark::State& state) {
    EditorBench& bench = shared();
    bench.show(rt::make<MainMenuState>());
    for (int32_t i = 0; i < 120; ++i) bench.frame();
    const size_t menus = residentBytes();
    const auto start = std::chrono::steady_clock::now();
    bench.open();
    for (int32_t i = 0; i < 120; ++i) bench.frame();
    const double openMs = msSince(start);
    const size_t editor = residentBytes();
    for (auto _ : state) benchmark::DoNotOptimize(editor);
    state.counters["menusMB"] = double(menus) / (1 << 20);
    state.counters["editorMB"] = double(editor) / (1 << 20);
    state.counters["editorAboveMenusMB"] = (double(editor) - double(menus)) / (1 << 20);
    state.counters["openAndSettleMs"] = openMs;
}

// The memory is read first, before the other runs have grown the heap.
BENCHMARK(BM_ResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenChart)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayingFrame)->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectSectionAndMoveOneRow)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectAllAndMoveOneRow)->Iterations(6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoRedoMove)->Iterations(6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveChart)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WaveformOfASection)->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    sharedBench.reset();
    return 0;
}
