// Both street stages under the real play state: a generated song played for ten seconds of its
// music, and the story-mode videos whatever becomes of their files. The music runs on the
// engine's clock, a frame at a time.
#include <gtest/gtest.h>

#include <iostream>
#include <thread>

#include "../states/play/PlayStateSong.h"
#include "StreetGame.h"
#include "backend/BaseStage.h"
#include "orb/animation/OrbAnimation.h"
#include "orb/animation/OrbAnimationController.h"
#include "orbanimate/animate/OrbAnim.h"
#include "platform/media/SoundMixer.h"
#include "platform/media/Video.h"
#include "states/stages/HarborDarevu.h"
#include "states/stages/HarborStreets.h"

namespace {

class StreetSong : public PlayStateSong {
protected:
    void SetUp() override {
        PlayStateSong::SetUp();
        StreetFiles::writeAll();
        for (const char* name : {"bf", "dad", "gf", "vedo"}) character(name);
    }
    void TearDown() override {
        PlayState::isStoryMode = false;
        PlayState::seenCutscene = false;
        PlayStateSong::TearDown();
    }
    // The chart of `song` on `stage`: sections of two seconds at 120 BPM, the player's and the
    // opponent's in turn, each with a note of every special type of both stages.
    static void streetChart(const std::string& song, const std::string& stage, int32_t sectionCount) {
        std::string notes;
        for (int32_t i = 0; i < sectionCount; ++i) {
            const int32_t at = i * 2000;
            const auto entry = [&](int32_t offset, int32_t lane, const char* type) {
                return "[" + std::to_string(at + offset) + "," + std::to_string(lane) + ",0,\"" + type + "\"]";
            };
            notes += std::string(i ? "," : "") + R"({"sectionBeats":4,"mustHitSection":)" + (i % 2 ? "false" : "true") +
                     R"(,"sectionNotes":[)" + entry(300, 0, "weekend-1-cockgun") + "," +
                     entry(700, 1, "weekend-1-firegun") + "," + entry(1000, 4, "weekend-1-lightcan") + "," +
                     entry(1300, 5, "weekend-1-kickcan") + "," + entry(1500, 2, "weekend-1-punchhigh") + "," +
                     entry(1700, 6, "weekend-1-punchlow") + "]}";
        }
        write("mods/data/" + song + "/" + song + ".json",
              R"({"song":{"song":")" + song + R"(","bpm":120,"speed":1,"needsVoices":true,"player1":"bf",)"
              R"("player2":"dad","stage":")" + stage + R"(","events":[],"format":"vorpa_v1","notes":[)" + notes +
                  "]}}");
        silence("mods/songs/" + song + "/Inst.ogg", sectionCount * 2000);
        silence("mods/songs/" + song + "/Voices.ogg", sectionCount * 2000);
        Song::loadFromJson(song);
    }
    // Frames of the song's clock, with the videos' work, until the predicate holds or `seconds`
    // of frames have run. The video player opens and fails files on threads of its own, at the
    // machine's pace: the frames shown while the play state waits on a cutscene video are not
    // counted (a video that never ends is ended by the test's timeout).
    template <class F>
    bool runFor(double seconds, F done) {
        for (int32_t i = 0; !done() && i < seconds * 60;) {
            step();
            platform::Video::update();
            if (PlayState::instance && PlayState::instance->videoCutscene) std::this_thread::yield();
            else ++i;
        }
        return done();
    }
};

TEST_F(StreetSong, EachStreetStageRunsTenSecondsAndIsFreedWithItsSong) {
    for (const char* stageName : {"harborStreets", "harborDarevu"}) {
        streetChart("street", stageName, 7);
        ClientPrefs::data->shaders = true;
        auto state = play();
        state->cpuControlled = true;
        ASSERT_EQ(state->stages->length(), 1) << stageName;
        const rt::Ref<BaseStage> stage(state->stages->get(0).as<BaseStage>());
        ASSERT_NE(stage, nullptr);
        EXPECT_EQ(rt::className(rt::Value(stage)),
                  std::string("states.stages.") + (stageName[6] == 'S' ? "HarborStreets" : "HarborDarevu"));
        runFor(20, [&] { return Conductor::songPosition >= 10000; });
        EXPECT_GE(Conductor::songPosition, 10000) << stageName;
        EXPECT_GE(stage->curBeat, 19) << stageName;
        state = nullptr;
        enter(rt::make<MusicBeatState>());
        // The play state, its members and every timer and tween are gone: only the test holds
        // the stage.
        EXPECT_EQ(stage->refCount(), 1) << stageName;
    }
}

// However the intro video stops, or if it is missing or no video at all, the countdown comes.
TEST_F(StreetSong, TheIntroVideoNeverLeavesTheSongStuck) {
    enum class Video { Missing, NotAVideo };
    for (const Video kind : {Video::Missing, Video::NotAVideo}) {
        if (kind == Video::NotAVideo) {
            folder("mods/videos");
            write("mods/videos/deduvezCutscene.mp4", "not a video");
        }
        streetChart("deduvez", "harborStreets", 2);
        PlayState::isStoryMode = true;
        PlayState::seenCutscene = false;
        auto state = play();
        const rt::Ref<HarborStreets> stage(state->stages->get(0).as<HarborStreets>());
        ASSERT_NE(stage, nullptr);
        ASSERT_NE(stage->spraycan, nullptr) << "the cutscene's props are prepared";
        EXPECT_TRUE(runFor(20, [&] { return state->startedCountdown; })) << static_cast<int>(kind);
        EXPECT_TRUE(stage->videoEnded);
        EXPECT_FALSE(state->inCutscene);
        state = nullptr;
        enter(rt::make<MusicBeatState>());
    }
}

TEST_F(StreetSong, AMissingEndingVideoStillEndsTheSong) {
    for (const char* song : {"scorch", "darevu"}) {
        streetChart(song, song[0] == 's' ? "harborStreets" : "harborDarevu", 1);
        PlayState::isStoryMode = true;
        auto state = play();
        EXPECT_TRUE(runFor(15, [&] { return state->transitioning; })) << song;
        EXPECT_TRUE(state->endingSong) << song;
        state = nullptr;
        enter(rt::make<MusicBeatState>());
    }
}

}  // namespace

namespace {

// The generated street week as the game ships it: its songs load their stages with every sheet,
// atlas and character those stages ask for, and play.
class GeneratedStreetWeek : public StreetSong {
protected:
    // The generated files, linked in as a mod: the test's own characters and sheets stay.
    void SetUp() override {
        PlayStateSong::SetUp();
        const std::filesystem::path generated = std::filesystem::path(BUILD_OUTPUT_DIR) / "assets";
        for (const char* folder : {"images", "characters", "data", "stages", "sounds", "music"})
            link(generated / "shared" / folder, std::filesystem::path("mods") / folder);
        link(generated / "songs", "mods/songs");
    }
    static void link(const std::filesystem::path& from, const std::filesystem::path& to) {
        std::filesystem::create_directories(to);
        for (const auto& entry : std::filesystem::directory_iterator(from))
            if (!std::filesystem::exists(to / entry.path().filename()))
                std::filesystem::create_symlink(entry.path(), to / entry.path().filename());
    }
};

TEST_F(GeneratedStreetWeek, SongsPlayOnTheirStagesWithTheShippedContent) {
    testing::internal::CaptureStdout();
    for (const char* song : {"deduvez", "darevu"}) {
        Song::loadFromJson(song);
        ClientPrefs::data->shaders = true;
        auto state = play();
        state->cpuControlled = true;
        ASSERT_EQ(state->stages->length(), 1) << song;
        if (auto* street = state->stages->get(0).as<HarborStreets>()) {
            EXPECT_EQ(street->duzo->eyes->anim->get_length(), 18) << "one glance of the 36-frame symbol";
            EXPECT_NE(street->harborCars->animation->getByName("car4"), nullptr);
            EXPECT_NE(street->spraycan, nullptr) << "the chart has kick-can notes";
            EXPECT_NE(street->gunPrepSnd, nullptr) << "the chart has cock-gun notes";
            EXPECT_TRUE(state->gf->hasAnimation("raiseKnife"));
        } else {
            auto* fight = state->stages->get(0).as<HarborDarevu>();
            ASSERT_NE(fight, nullptr) << song;
            EXPECT_TRUE(state->boyfriend->hasAnimation("punchHigh2"));
            EXPECT_TRUE(state->dad->hasAnimation("pissed"));
        }
        runFor(10, [&] { return Conductor::songPosition >= 2000; });
        EXPECT_GE(Conductor::songPosition, 2000) << song;
        state = nullptr;
        enter(rt::make<MusicBeatState>());
    }
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(log.find("not found"), std::string::npos) << log;
    if (HasFailure()) std::cerr << log;
}

}  // namespace
