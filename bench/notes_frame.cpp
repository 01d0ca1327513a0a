// The notes of a song on screen: one frame of 2,000 notes (500 heads, each with a trail of three
// sustain pieces, a quarter of the trails being cut at their receptors) followed to their
// receptors, cut, updated and drawn through the lane palettes in a 1280×720 game on a headless
// window; the benchmark fails when a frame allocates after the warm-up. A second benchmark turns
// the notes of an in-memory chart record into notes with their sustain trails, as the play state
// does when it loads a song.
#include "AllocationCounter.h"

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "NoteSkinFiles.h"
#include "TestReceptor.h"
#include "backend/Conductor.h"
#include "backend/Paths.h"
#include "objects/Note.h"
#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/OrbState.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "platform/app/Application.h"
#include "platform/app/ManualClock.h"
#include "runtime/Function.h"
#include "runtime/Record.h"

namespace {

// A temporary working folder holding the note skin, for as long as the benchmark runs; the asset
// caches start and end empty, so each run loads the skin afresh.
struct SkinFolder {
    SkinFolder() {
        emptyCaches();
        previous = std::filesystem::current_path();
        root = std::filesystem::temp_directory_path() / ("grooba-bench-notes-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root);
        std::filesystem::current_path(root);
        writeNoteSkin("mods/images/noteSkins/NOTE_assets");
    }
    ~SkinFolder() {
        Note::globalRgbShaders->items.clear();
        emptyCaches();
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(root);
    }
    static void emptyCaches() {
        Paths::currentTrackedAssets = rt::make<rt::StringMap>();
        Paths::localTrackedAssets = rt::make<rt::Array>();
        OrbG::bitmap->reset();
    }
    std::filesystem::path previous, root;
};

// A 1280×720 game on a headless window; each frame advances the game's clock by one step.
struct Headless {
    Headless() {
        platform::WindowAttributes attributes;
        attributes.title = "bench";
        attributes.width = 1280;
        attributes.height = 720;
        app = std::make_unique<platform::Application>(attributes, std::make_unique<platform::ManualClock>());
        game = rt::make<OrbGame>(1280, 720, InitialState(), 60, 60, true);
        game->getTimer =
            rt::Value(rt::makeFunction("now", 0, [this](std::span<const rt::Value>) { return rt::Value(now); }));
        app->root().addChild(game);
        frame();  // makes the first state
    }
    void frame() {
        now += 1000.0 / 60;
        app->runFrame();
    }

    std::unique_ptr<platform::Application> app;
    rt::Ref<OrbGame> game;
    double now = 0;
};

constexpr int32_t kTrails = 500, kPiecesPerTrail = 3;

void BM_NotesFrame(benchmark::State& state) {
    SkinFolder skin;
    Headless headless;
    Conductor::set_bpm(150);
    Conductor::songPosition = 0;
    Conductor::safeZoneOffset = 166;
    std::vector<rt::Ref<TestReceptor>> receptors;
    for (int32_t lane = 0; lane < 4; ++lane) receptors.push_back(rt::make<TestReceptor>(700 + 112.0 * lane, 50, false));

    // Lane by lane, so each lane's notes share one palette batch.
    std::vector<rt::Ref<Note>> notes;
    for (int32_t lane = 0; lane < 4; ++lane) {
        for (int32_t trail = 0; trail < kTrails / 4; ++trail) {
            auto head = rt::make<Note>(10.0 * trail, lane);
            head->mustPress = true;
            head->wasGoodHit = trail % 4 == 0;
            notes.push_back(head);
            rt::Ref<Note> previous = head;
            for (int32_t piece = 1; piece <= kPiecesPerTrail; ++piece) {
                auto sustain = rt::make<Note>(head->strumTime + Conductor::stepCrochet * piece, lane, previous, true);
                sustain->mustPress = true;
                sustain->parent = head;
                head->tail->push(sustain);
                notes.push_back(sustain);
                previous = sustain;
            }
        }
    }
    OrbState& scene = *headless.game->_state;
    for (const rt::Ref<Note>& note : notes) scene.add(note.get());

    const auto frame = [&] {
        for (const rt::Ref<Note>& note : notes) {
            TestReceptor* receptor = receptors[size_t(note->noteData)].get();
            note->followStrumNote(receptor, Conductor::crochet, 1);
            if (note->isSustainNote) note->clipToStrumNote(receptor);
        }
        headless.frame();
    };
    for (int i = 0; i < 3; ++i) frame();  // Mesa compiles its shader variants over the first frames
    bench::measureWithoutAllocation(state, frame);
    state.SetItemsProcessed(state.iterations() * int64_t(notes.size()));

    for (const rt::Ref<Note>& note : notes) note->destroy();
}

// A chart record of 16 sections of 16 notes, every fourth with a hold of four steps.
rt::Value chart() {
    auto sections = rt::make<rt::Array>();
    for (int32_t s = 0; s < 16; ++s) {
        auto entries = rt::make<rt::Array>();
        for (int32_t n = 0; n < 16; ++n) {
            const double time = (s * 16 + n) * Conductor::stepCrochet;
            const double hold = n % 4 == 0 ? Conductor::stepCrochet * 4 : 0;
            entries->push(rt::make<rt::Array>(std::initializer_list<rt::Value>{time, n % 8, hold}));
        }
        sections->push(rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{
            {"sectionNotes", rt::Value(entries)}, {"mustHitSection", s % 2 == 0}}));
    }
    return rt::Value(rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{
        {"notes", rt::Value(sections)}, {"speed", 2.0}}));
}

// The play state's note building: a head per entry (lanes 4 to 7 are the other side's), then one
// sustain piece per step of its hold, each linked to the one before it and to its head.
std::vector<rt::Ref<Note>> buildNotes(const rt::Value& song) {
    std::vector<rt::Ref<Note>> notes;
    rt::Ref<Note> previous;
    for (const rt::Value& section : rt::getField(song, "notes").asArray()->items) {
        const bool playerSection = rt::getField(section, "mustHitSection").toBool();
        for (const rt::Value& entry : rt::getField(section, "sectionNotes").asArray()->items) {
            const rt::Array& fields = *entry.asArray();
            const double time = fields.get(0).toFloat();
            const int32_t lane = fields.get(1).toInt();
            const bool mustPress = (lane > 3) != playerSection;
            auto head = rt::make<Note>(time, lane % 4, previous);
            head->mustPress = mustPress;
            head->sustainLength = fields.get(2).toFloat();
            notes.push_back(head);
            previous = head;
            const int32_t pieces = int32_t(head->sustainLength / Conductor::stepCrochet);
            for (int32_t piece = 1; piece <= pieces; ++piece) {
                auto sustain = rt::make<Note>(time + Conductor::stepCrochet * piece, lane % 4, previous, true);
                sustain->mustPress = mustPress;
                sustain->parent = head;
                sustain->scale->y *= Note::SUSTAIN_SIZE / double(sustain->frameHeight);
                sustain->updateHitbox();
                head->tail->push(sustain);
                notes.push_back(sustain);
                previous = sustain;
            }
        }
    }
    return notes;
}

void BM_ChartToNotes(benchmark::State& state) {
    SkinFolder skin;
    Conductor::set_bpm(150);
    const rt::Value song = chart();
    int64_t built = 0;
    for (auto _ : state) {
        std::vector<rt::Ref<Note>> notes = buildNotes(song);
        built += int64_t(notes.size());
        state.PauseTiming();
        for (const rt::Ref<Note>& note : notes) note->destroy();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(built);
}

}  // namespace

BENCHMARK(BM_NotesFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartToNotes)->Unit(benchmark::kMillisecond);
