// Cost of one frame of the application with a game on its stage (events, the sound mixer, one
// update step, the game's draw, the stage rendered and shown) on a headless window: with an empty
// state, with 10,000 inactive members, with visible sprites beside a text field, and with a song
// playing on the generated content; and the same sprites blitted in a window without GL, the
// stage drawn on the CPU. Every benchmark fails when a frame allocates after the warm-up.
#include "AllocationCounter.h"
#include "HeadlessGame.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "../tests/orb/SilentAudio.h"
#include "backend/ClientPrefs.h"
#include "backend/Controls.h"
#include "backend/Song.h"
#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/OrbSprite.h"
#include "orb/addons/transition/OrbTransitionableState.h"
#include "orb/system/OrbBGSprite.h"
#include "orb/system/debug/log/LogStyle.h"
#include "platform/app/Application.h"
#include "platform/app/ManualClock.h"
#include "platform/assets/Assets.h"
#include "platform/text/TextField.h"
#include "runtime/Function.h"
#include "states/PlayState.h"

namespace {

using Headless = bench::HeadlessGame;

// The process's resident size, from /proc/self/statm.
double residentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1 << 20);
}

template <class Frame>
void measureFrames(benchmark::State& state, Frame frame, int warmUpFrames) {
    // Mesa's software renderer compiles its shader variants (allocating) over the first frames.
    for (int i = 0; i < warmUpFrames; ++i) frame();
    bench::measureWithoutAllocation(state, frame);
    state.SetItemsProcessed(state.iterations());
}

void measureFrames(benchmark::State& state, Headless& headless, int warmUpFrames = 3) {
    measureFrames(state, [&] { headless.frame(); }, warmUpFrames);
}

void BM_EmptyFrame(benchmark::State& state) {
    Headless headless;
    measureFrames(state, headless);
}

void BM_FrameWith10000InactiveMembers(benchmark::State& state) {
    Headless headless;
    for (int32_t i = 0; i < 10000; ++i) {
        auto member = rt::make<OrbBasic>();
        member->active = false;
        headless.state().add(member.get());
    }
    measureFrames(state, headless);
}

// 50 drawn backdrops, each its own quad batch, half of them tinted, under a text field on the
// stage.
void BM_FrameWithSpritesAndText(benchmark::State& state) {
    Headless headless;
    for (int32_t i = 0; i < 50; ++i) {
        auto sprite = rt::make<OrbBGSprite>();
        if (i % 2) sprite->colorTransform->redMultiplier = 0.5;
        headless.state().add(sprite.get());
    }
    auto text = rt::make<platform::TextField>();
    text->setText("Score: 0");
    headless.app->root().addChild(text);
    measureFrames(state, headless);
}

// 50 sprites of 32×32 (every other one tinted, every third turned and scaled) blitted into the
// camera of a 640×360 game, under a flash, with the stage drawn on the CPU and copied to the
// window.
void BM_SoftwareFrameWithSprites(benchmark::State& state) {
    Headless headless(640, 360, false);
    for (int32_t i = 0; i < 50; ++i) {
        auto sprite = rt::make<OrbSprite>(12.0 * i, 6.0 * i);
        sprite->makeGraphic(32, 32, 0xFF40A0E0, true);
        if (i % 2) sprite->set_color(0xFF8080);
        if (i % 3 == 0) {
            sprite->set_angle(20);
            sprite->scale->set(1.5, 1.5);
        }
        headless.state().add(sprite.get());
    }
    OrbG::camera->flash(0x80FFFFFF, 1000);
    // SDL sets up what shows the window's surface over the first few frames.
    measureFrames(state, headless, 8);
}

// A song of the generated content ("fresh", on the default stage, no script) played by the bot
// in a 1280×720 window: the notes scroll and are hit, with their judgements, combo and splashes,
// under the score and time texts, and the health swings between a quarter and three quarters of
// the bar as a player's hits and misses move it, so that the bar is clipped anew every frame. The
// music plays without a device on the application's manual clock, which every frame moves by its
// 1/60 s. The warm-up plays the first 38 s, past the first time each of the song's batches and
// judgements is drawn (a batch's room grows to the most it has held); the timed frames play 33 s
// more, short of the song's end.
constexpr int kSongWarmUpFrames = 38 * 60;
void BM_PlayStateFrame(benchmark::State& state) {
    useSilentAudio();
    const std::filesystem::path previous = std::filesystem::current_path();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("grooba-bench-frame-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    std::filesystem::create_directory_symlink(std::filesystem::path(BUILD_OUTPUT_DIR) / "assets", "assets");
    platform::Assets::loadLibrary("default", std::string(BUILD_OUTPUT_DIR) + "/manifest/default.json");
    LogStyle::WARNING->throwException = false;
    Controls::instance = rt::make<Controls>();
    ClientPrefs::data->gameplaySettings->set("botplay", true);
    {
        Headless headless(1280, 720);
        auto& clock = static_cast<platform::ManualClock&>(headless.app->clock());
        int64_t frames = 0;
        rt::Ref<PlayState> play;
        const auto frame = [&] {
            if (play) play->set_health(1 + 0.5 * std::sin(0.05 * static_cast<double>(frames++)));
            clock.advance(1000.0 / 60);
            headless.frame();
        };
        Song::loadFromJson("fresh");
        play = rt::make<PlayState>();
        OrbTransitionableState::skipNextTransOut = true;
        OrbG::switchState(NextState(rt::Ref<OrbState>(play)));
        measureFrames(state, frame, kSongWarmUpFrames);
        // The bot's hits count no score, but they make its combo.
        state.counters["combo"] = play->combo;
        if (play->combo == 0) state.SkipWithError("the bot hit no note");
        // A song stopped by a failure leaves for its menu: the frames timed were not the song's.
        if (OrbG::get_state() != play || play->endingSong) state.SkipWithError("the song did not play to the last frame timed");
        play = nullptr;
        OrbG::switchState(NextState(rt::make<OrbState>()));
        headless.frame();
    }
    platform::Assets::unloadLibrary("default");
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
}

// Resident memory over 30 s of frames of an empty state in a 1280×720 window: a driver that is
// never waited for keeps queuing frames and grows. `startMiB` is the size after the warm-up,
// `endMiB` after 30 s; the benchmark fails when it grew by more than 8 MiB.
void BM_EmptyStateResidentMemory(benchmark::State& state) {
    Headless headless(1280, 720);
    for (int i = 0; i < 60; ++i) headless.frame();
    const double start = residentMiB();
    for (auto _ : state) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < until) headless.frame();
    }
    const double end = residentMiB();
    state.counters["startMiB"] = start;
    state.counters["endMiB"] = end;
    if (end - start > 8) state.SkipWithError("resident memory grew by more than 8 MiB");
}

}  // namespace

BENCHMARK(BM_EmptyStateResidentMemory)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_EmptyFrame);
BENCHMARK(BM_FrameWith10000InactiveMembers);
BENCHMARK(BM_FrameWithSpritesAndText);
BENCHMARK(BM_SoftwareFrameWithSprites);
BENCHMARK(BM_PlayStateFrame)->Iterations(2000)->Unit(benchmark::kMicrosecond);
