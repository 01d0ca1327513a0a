#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "../../platform/sound/Tone.h"
#include "../../runtime/LoopbackHttpServer.h"
#include "../ManualWindow.h"
#include "../SilentAudio.h"
#include "orb/OrbG.h"
#include "orb/OrbObject.h"
#include "orb/sound/OrbSound.h"
#include "orb/sound/OrbSoundGroup.h"
#include "orb/tweens/OrbTween.h"
#include "orb/tweens/OrbTweenManager.h"
#include "orb/system/debug/log/LogStyle.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "platform/assets/Assets.h"
#include "platform/events/Event.h"
#include "platform/events/EventListener.h"
#include "platform/media/AudioDevice.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/Function.h"

using platform::Assets;

namespace {

constexpr const char* kBeep = "orb/sounds/beep.ogg";

// A window on a manual clock (silent channels follow it), the build's "default" library and a
// sound front end of its own as `OrbG.sound`.
class OrbSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        useSilentAudio();
        app = manualWindow(32, 32, &clock);
        ASSERT_TRUE(Assets::loadLibrary("default", std::string(BUILD_OUTPUT_DIR) + "/manifest/default.json"));
        saved = OrbG::sound;
        OrbG::sound = front = rt::make<SoundFrontEnd>();
    }
    void TearDown() override {
        front->destroy(true);
        OrbG::sound = saved;
        Assets::unloadLibrary("default");
    }

    // Moves the clock on and runs a frame (channels that reached their end complete), then the
    // front end's step.
    void run(double ms) {
        clock->advance(ms);
        app->runFrame();
        front->update(ms / 1000);
    }

    // Runs frames of 5 ms while as much real time passes, for a server's sake, until `done`;
    // about ten seconds at most.
    template <class Done>
    void runUntil(Done done) {
        for (int i = 0; i < 2000 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            run(5);
        }
    }

    // Counts the events of `type` that the sound's platform sound dispatches.
    static void count(OrbSound& sound, const char* type, int& events) {
        sound._sound->addEventListener(type, platform::EventListener::make([&events](platform::Event&) { ++events; }));
    }

    // A function counting its calls.
    rt::Value counter() {
        return rt::Value(rt::makeFunction("count", 0, [this](std::span<const rt::Value>) {
            ++completions;
            return rt::Value();
        }));
    }

    platform::ManualClock* clock = nullptr;
    std::unique_ptr<platform::Application> app;
    rt::Ref<SoundFrontEnd> front, saved;
    int completions = 0;
};

}  // namespace

TEST_F(OrbSoundTest, FreshSoundAndVolumeClamp) {
    auto sound = rt::make<OrbSound>();
    EXPECT_EQ(sound->toString(), "(playing: false | time: 0 | length: 0 | volume: 1)");
    EXPECT_FALSE(sound->exists);
    EXPECT_FALSE(sound->active);
    EXPECT_FALSE(sound->visible);
    struct Case {
        double given, stored;
    };
    for (const Case c : {Case{2, 1}, Case{-1, 0}, Case{0.25, 0.25}}) {
        EXPECT_EQ(sound->set_volume(c.given), c.given);
        EXPECT_EQ(sound->get_volume(), c.stored);
    }
}

// The channel volume is the master volume (0 while muted) times the sound's own.
TEST_F(OrbSoundTest, TransformFollowsMasterVolumeAndMute) {
    struct Case {
        double master;
        bool muted;
        double own, expected;
    };
    const Case cases[] = {{0.8, false, 0.5, 0.4}, {0.8, true, 0.5, 0}, {1, false, 1, 1}};
    for (const Case& c : cases) {
        front->volume = c.master;
        front->muted = c.muted;
        auto sound = front->load(rt::Value(kBeep), c.own, false, nullptr, false, true);
        ASSERT_TRUE(sound && sound->get_playing());
        EXPECT_DOUBLE_EQ(sound->_transform->volume, c.expected);
        EXPECT_DOUBLE_EQ(sound->_channel->soundTransform()->volume, c.expected);
        sound->stop();
    }
    EXPECT_FALSE(platform::AudioDevice::isOpen());
}

TEST_F(OrbSoundTest, LoadPreparesAndAutoPlayStarts) {
    auto idle = front->load(rt::Value(kBeep), 0.5);
    ASSERT_TRUE(idle);
    EXPECT_TRUE(idle->exists);
    EXPECT_FALSE(idle->get_playing());
    EXPECT_GT(idle->get_length(), 0);
    EXPECT_EQ(idle->endTime, idle->get_length());
    EXPECT_EQ(idle->get_volume(), 0.5);

    auto playing = front->load(rt::Value(Assets::getSound(kBeep)), 1, false, nullptr, false, true);
    ASSERT_TRUE(playing);
    EXPECT_NE(playing, idle);
    EXPECT_TRUE(playing->get_playing());
    EXPECT_TRUE(playing->active);
    EXPECT_FALSE(playing->endTime.has_value());

    // Played again without forcing, a playing sound goes on; forced, it restarts.
    run(100);
    EXPECT_EQ(playing->_time, 100);
    playing->play(false, 50);
    EXPECT_EQ(playing->_time, 100);
    playing->play(true, 50);
    EXPECT_EQ(playing->_time, 50);
}

TEST_F(OrbSoundTest, MissingSourcesAreReported) {
    LogStyle::WARNING->throwException = true;
    EXPECT_THROW(front->load(), rt::Error);
    LogStyle::WARNING->throwException = false;
    EXPECT_EQ(front->load(), nullptr);
    EXPECT_EQ(front->list->length, 0);

    LogStyle::ERROR->throwException = true;
    std::string line;
    try {
        front->load(rt::Value("orb/sounds/none.ogg"));
    } catch (const rt::Error& e) {
        line = e.value().toString();
    }
    LogStyle::ERROR->throwException = false;
    EXPECT_EQ(line, "[ERROR] Could not find a Sound asset with an ID of 'orb/sounds/none.ogg'.");
    // Loaded without data, the sound exists but plays nothing.
    auto silent = front->load(rt::Value("orb/sounds/none.ogg"), 1, false, nullptr, false, true);
    EXPECT_TRUE(silent->exists);
    EXPECT_FALSE(silent->get_playing());
    EXPECT_EQ(silent->get_length(), 0);
}

// At the natural end the completion runs, then the sound restarts, stops or resets for reuse.
TEST_F(OrbSoundTest, CompletionLoopsStopsOrResets) {
    struct Case {
        bool looped, autoDestroy;
        bool playing, exists;
    };
    const Case cases[] = {{false, false, false, true}, {false, true, false, false}, {true, false, true, true}};
    for (const Case& c : cases) {
        completions = 0;
        auto sound = front->load(rt::Value(kBeep), 0.5, c.looped, nullptr, c.autoDestroy, true, {}, counter());
        run(sound->get_length() + 10);
        EXPECT_EQ(completions, 1) << c.looped << c.autoDestroy;
        EXPECT_EQ(sound->get_playing(), c.playing) << c.looped << c.autoDestroy;
        EXPECT_EQ(sound->exists, c.exists) << c.looped << c.autoDestroy;
        EXPECT_EQ(sound->get_volume(), c.autoDestroy ? 1 : 0.5);
        sound->destroy();
    }
    // A reset sound is taken again by the next load.
    const int32_t pooled = front->list->length;
    front->load(rt::Value(kBeep));
    EXPECT_EQ(front->list->length, pooled);
}

// A completion that lets go of its own sound (destroys it and drops its only holder) ends with
// the sound's clean-up done on a sound still there: at the channel's end and at an end time.
TEST_F(OrbSoundTest, ASoundLetGoByItsOwnCompletionIsCleanedUpAfterIt) {
    for (const bool looped : {false, true}) {
        for (const bool byEndTime : {false, true}) {
            completions = 0;
            rt::Ref<OrbSound> sound = rt::make<OrbSound>();
            const rt::Value letGo(rt::makeFunction("letGo", 0, [&](std::span<const rt::Value>) {
                ++completions;
                sound->destroy();
                sound = nullptr;
                return rt::Value();
            }));
            sound->loadEmbedded(rt::Value(kBeep), looped, false, letGo);
            if (byEndTime) sound->play(false, 0, 50.0);
            else sound->play();
            const double length = sound->get_length();
            for (int i = 0; i < 3 && sound; ++i) {
                run(byEndTime ? 60 : length + 10);
                if (sound) sound->update(0.06);
            }
            EXPECT_EQ(completions, 1) << looped << byEndTime;
            EXPECT_FALSE(sound) << looped << byEndTime;
        }
    }
}

// A sound whose channel or platform sound a script let go of by name, and which then goes, is not
// called back by them: the channel, stopped or playing on to its end, and the platform sound.
TEST_F(OrbSoundTest, ASoundGoneBeforeTheChannelItLetGoOfEnds) {
    for (const char* field : {"_channel", "_sound"}) {
        rt::Ref<OrbSound> sound = rt::make<OrbSound>();
        sound->loadEmbedded(rt::Value(kBeep));
        sound->play();
        const double length = sound->get_length();
        const rt::Ref<platform::Sound> played = sound->_sound;
        rt::setField(rt::Value(sound.get()), field, rt::Value());
        sound = nullptr;
        played->dispatchEvent(rt::make<platform::Event>("id3"));
        run(length + 10);
    }
}

// A channel written into a sound by name is the sound's own, as one it starts is: the channel it
// held stops, one that plays is heard to its end, and one that no longer plays is none.
TEST_F(OrbSoundTest, AChannelWrittenByNameIsTheSoundsOwn) {
    enum class Written { None, Playing, Stopped };
    for (const Written written : {Written::None, Written::Playing, Written::Stopped}) {
        SCOPED_TRACE(static_cast<int>(written));
        const rt::Ref<OrbSound> sound = rt::make<OrbSound>();
        sound->loadEmbedded(rt::Value(kBeep), false, false, counter());
        sound->play();
        const rt::Ref<platform::SoundChannel> held = sound->_channel;
        const rt::Ref<OrbSound> other = rt::make<OrbSound>();
        other->loadEmbedded(rt::Value(kBeep));
        other->play();
        const rt::Ref<platform::SoundChannel> channel = written == Written::None ? nullptr : other->_channel;
        if (written == Written::Stopped) other->stop();
        completions = 0;
        rt::setProperty(rt::Value(sound.get()), "_channel", rt::Value(channel.get()));
        EXPECT_FALSE(held->playing());
        EXPECT_EQ(sound->get_playing(), written == Written::Playing);
        EXPECT_EQ(sound->active, written == Written::Playing);
        run(sound->get_length() + 10);
        EXPECT_EQ(completions, written == Written::Playing ? 1 : 0);
        EXPECT_FALSE(sound->get_playing());
    }
}

// A platform sound written into a sound by name is the sound's own, as one loaded is: a stream it
// held stops its download and is no longer heard; an embedded sound it held, which other sounds
// may share, keeps its data.
TEST_F(OrbSoundTest, APlatformSoundWrittenByNameIsTheSoundsOwn) {
    for (const bool another : {false, true}) {
        SCOPED_TRACE(another);
        LoopbackHttpServer server;
        const std::string body(2 << 20, 'x');
        server.serve("/long.ogg", LoopbackHttpServer::Route(body).inPieces(16384, 10));
        const rt::Ref<OrbSound> sound = front->stream(server.url("/long.ogg"));
        int progress = 0;
        count(*sound, "progress", progress);
        runUntil([&] { return progress > 0; });
        const rt::Ref<platform::Sound> stream = sound->_sound;
        const rt::Ref<platform::Sound> given = another ? rt::make<platform::Sound>() : nullptr;
        if (given) given->id3()->songName = "Given";
        rt::setProperty(rt::Value(sound.get()), "_sound", rt::Value(given.get()));
        EXPECT_EQ(sound->_sound, given);
        runUntil([&] { return server.openConnections() == 0; });
        EXPECT_LT(server.bodyBytesSent(), body.size());
        stream->dispatchEvent(rt::make<platform::Event>("id3"));
        EXPECT_TRUE(sound->name.isNull());
    }
    const rt::Ref<OrbSound> sound = rt::make<OrbSound>();
    sound->loadEmbedded(rt::Value(kBeep));
    const rt::Ref<platform::Sound> embedded = sound->_sound;
    rt::setProperty(rt::Value(sound.get()), "_sound", rt::Value());
    EXPECT_GT(embedded->length(), 0);
}

TEST_F(OrbSoundTest, EndTimeCompletesInTheUpdate) {
    auto sound = front->load(rt::Value(kBeep), 1, false, nullptr, false, false, {}, counter());
    sound->play(false, 0, 100.0);
    run(60);
    EXPECT_EQ(completions, 0);
    run(60);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(sound->get_playing());
    EXPECT_EQ(sound->_time, 0);
}

// Focus loss pauses what plays and focus resumes it where it was; a sound paused before stays
// paused.
TEST_F(OrbSoundTest, FocusPausesAndResumes) {
    auto playing = front->load(rt::Value(kBeep), 1, false, nullptr, false, true);
    auto paused = front->load(rt::Value(kBeep), 1, false, nullptr, false, true);
    run(40);
    paused->pause();
    front->onFocusLost();
    EXPECT_FALSE(playing->get_playing());
    EXPECT_EQ(playing->_time, 40);
    run(100);
    front->onFocus();
    EXPECT_TRUE(playing->get_playing());
    EXPECT_EQ(playing->_channel->position(), 40);
    EXPECT_FALSE(paused->get_playing());
    EXPECT_TRUE(paused->_paused);
}

// A destroyed sound has no transform; volume changes and updates leave it alone.
TEST_F(OrbSoundTest, DestroyedSoundIgnoresVolumeChanges) {
    auto sound = front->load(rt::Value(kBeep), 1, false, nullptr, false, true);
    sound->destroy();
    EXPECT_FALSE(sound->exists);
    EXPECT_FALSE(sound->get_playing());
    sound->set_volume(0.3);
    sound->updateTransform();
    EXPECT_EQ(sound->_transform, nullptr);
    EXPECT_EQ(sound->play(), sound.get());
    EXPECT_FALSE(sound->get_playing());
}

// The channel volume is master × group × own × distance factor; a target at the radius silences
// the sound and its side pans it.
TEST_F(OrbSoundTest, EffectiveVolumeThroughGroupAndProximity) {
    struct Case {
        double master, group, own, targetX, volume, pan;
    };
    const Case cases[] = {{0.8, 0.5, 0.5, 100, 0.2, 0}, {1, 1, 1, 150, 0.5, -0.5}, {1, 2, 0.5, 0, 0, 1}};
    auto target = rt::make<OrbObject>();
    for (const Case& c : cases) {
        front->volume = c.master;
        auto group = rt::make<OrbSoundGroup>(c.group);
        auto sound = front->load(rt::Value(kBeep), c.own, false, group.get(), false, true);
        target->x = c.targetX;
        if (c.targetX != 100) sound->proximity(100, 0, target.get(), 100);
        run(10);
        EXPECT_DOUBLE_EQ(sound->_transform->volume, c.volume) << c.targetX;
        EXPECT_DOUBLE_EQ(sound->get_pan(), c.pan) << c.targetX;
        sound->destroy();
    }
}

// The group holds its sounds, a sound only points back: a group nobody keeps goes, and its
// sounds are left without one.
TEST_F(OrbSoundTest, AGroupThatGoesLeavesItsSoundsWithoutOne) {
    auto sound = rt::make<OrbSound>();
    {
        auto group = rt::make<OrbSoundGroup>();
        ASSERT_TRUE(group->add(sound.get()));
        EXPECT_EQ(sound->group, group.get());
    }
    EXPECT_EQ(sound->group, nullptr);
}

TEST_F(OrbSoundTest, GroupMembershipMovesBetweenGroups) {
    auto a = rt::make<OrbSoundGroup>(), b = rt::make<OrbSoundGroup>();
    auto sound = rt::make<OrbSound>();
    EXPECT_TRUE(a->add(sound.get()));
    EXPECT_FALSE(a->add(sound.get()));
    EXPECT_TRUE(b->add(sound.get()));
    EXPECT_EQ(sound->group, b.get());
    EXPECT_EQ(a->sounds->length(), 0);
    EXPECT_EQ(b->sounds->length(), 1);
    sound->set_group(a.get());
    EXPECT_EQ(b->sounds->length(), 0);
    EXPECT_EQ(a->sounds->length(), 1);
    EXPECT_TRUE(a->remove(sound.get()));
    EXPECT_FALSE(a->remove(sound.get()));
    EXPECT_EQ(sound->group, nullptr);
}

// The master volume setter clamps, tells the handler the audible volume first, and returns the
// stored value.
TEST_F(OrbSoundTest, MasterVolumeClampsAndTellsTheHandler) {
    struct Case {
        double given;
        bool muted;
        double stored, told;
    };
    double told = -1, before = -1;
    front->volumeHandler = rt::Value(rt::makeFunction("handler", 1, [&](std::span<const rt::Value> args) {
        told = args[0].toFloat();
        before = front->volume;
        return rt::Value();
    }));
    for (const Case c : {Case{1.5, false, 1, 1}, Case{-0.2, false, 0, 0}, Case{0.35, false, 0.35, 0.35}, Case{0.5, true, 0.5, 0}}) {
        front->volume = 0.7;
        front->muted = c.muted;
        EXPECT_EQ(front->set_volume(c.given), c.stored);
        EXPECT_EQ(front->volume, c.stored);
        EXPECT_EQ(told, c.told);
        EXPECT_EQ(before, 0.7);
    }
}

// Ten steps down from 1 leave floating-point dust, not 0; an eleventh stores exactly 0.
TEST_F(OrbSoundTest, VolumeStepsAccumulateAndUnmute) {
    front->muted = true;
    for (int i = 0; i < 10; ++i) front->changeVolume(-0.1);
    EXPECT_FALSE(front->muted);
    EXPECT_GT(front->volume, 0);
    EXPECT_LT(front->volume, 1e-15);
    front->changeVolume(-0.1);
    EXPECT_EQ(front->volume, 0);
    front->toggleMuted();
    EXPECT_TRUE(front->muted);
}

TEST_F(OrbSoundTest, FadesReachTheirTargets) {
    const rt::Ref<OrbTweenManager> previous = OrbTween::globalManager;
    OrbTween::globalManager = rt::make<OrbTweenManager>();
    auto sound = front->load(rt::Value(kBeep), 0.6, true);
    sound->fadeIn();
    EXPECT_TRUE(sound->get_playing());
    for (int i = 0; i < 12; ++i) OrbTween::globalManager->update(0.1);
    EXPECT_EQ(sound->get_volume(), 1);
    sound->fadeOut(0.5);
    for (int i = 0; i < 6; ++i) OrbTween::globalManager->update(0.1);
    EXPECT_EQ(sound->get_volume(), 0);
    EXPECT_TRUE(sound->get_playing());
    OrbTween::globalManager = previous;
}

// Music persists across a state switch; sound effects without `persist` are destroyed.
TEST_F(OrbSoundTest, MusicPersistsAndEffectsGo) {
    front->playMusic(rt::Value(kBeep));
    auto music = front->music;
    auto effect = front->play(rt::Value(kBeep));
    front->destroy(false);
    EXPECT_EQ(front->music, music);
    EXPECT_TRUE(music->get_playing());
    EXPECT_EQ(music->group, front->defaultMusicGroup.get());
    EXPECT_FALSE(effect->exists);
    EXPECT_EQ(front->play(rt::Value(kBeep)), effect);
    front->destroy(true);
    EXPECT_EQ(front->music, nullptr);
}

// Tracks that their makers add to the list every state are let go at the switch after the one
// that destroyed them, and effects that ended on their own at the next switch, so neither the
// list nor the default group grows from state to state.
TEST_F(OrbSoundTest, SoundsAddedToTheListDoNotPileUpOverStates) {
    for (int32_t state = 0; state < 4; ++state) {
        for (int32_t track = 0; track < 3; ++track) {
            auto sound = rt::make<OrbSound>();
            sound->loadEmbedded(rt::Value(kBeep));
            front->list->add(sound.get());
        }
        front->play(rt::Value(kBeep))->destroy();
        front->destroy(false);
    }
    EXPECT_EQ(front->list->length, 3);
    EXPECT_EQ(front->defaultSoundGroup->sounds->items.size(), 0U);
}

// A stream from an http URL starts playing once it has arrived, named by its tags; without
// auto-play it only loads.
TEST_F(OrbSoundTest, HttpStreamPlaysOnceLoadedWithItsTitle) {
    LoopbackHttpServer server;
    const auto bytes = tone::ogg(tone::sine(2, 44100, 600), {"TITLE=Loopback Song", "ARTIST=The Testers"});
    server.serve("/song.ogg", LoopbackHttpServer::Route({bytes.begin(), bytes.end()}).inPieces(512, 5));
    const auto sound = front->stream(server.url("/song.ogg"), 0.5, false, nullptr, true, rt::Value(), counter());
    EXPECT_TRUE(sound->exists);
    EXPECT_FALSE(sound->get_playing());
    EXPECT_EQ(sound->get_length(), 0);
    EXPECT_EQ(sound->get_group(), front->defaultSoundGroup.get());

    runUntil([&] { return sound->get_playing(); });
    ASSERT_TRUE(sound->get_playing());
    EXPECT_EQ(completions, 1) << "the load callback ran once";
    EXPECT_EQ(sound->name.toString(), "Loopback Song");
    EXPECT_EQ(sound->artist.toString(), "The Testers");
    EXPECT_EQ(sound->get_length(), 600);
    EXPECT_EQ(sound->_transform->volume, 0.5);
    const double start = sound->get_time();
    run(200);
    EXPECT_EQ(sound->get_time(), start + 200);

    // Loaded without auto-play, it only calls the load callback.
    const auto idle = front->load(rt::Value(), 1, false, nullptr, false, false, rt::Value(server.url("/song.ogg")),
                                  rt::Value(), counter());
    runUntil([&] { return completions == 2; });
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(idle->get_length(), 600);
    EXPECT_FALSE(idle->get_playing());
}

TEST_F(OrbSoundTest, FailedHttpStreamsNeverPlay) {
    LoopbackHttpServer server;
    for (const std::string& url : {server.url("/missing.ogg"), LoopbackHttpServer::refusedUrl(), std::string("ftp://127.0.0.1/a.ogg")}) {
        const auto sound = front->stream(url, 1, false, nullptr, true, rt::Value(), counter());
        int failures = 0;
        count(*sound, "ioError", failures);
        runUntil([&] { return failures > 0; });
        EXPECT_EQ(failures, 1) << url;
        EXPECT_FALSE(sound->get_playing()) << url;
        EXPECT_EQ(sound->get_length(), 0) << url;
    }
    EXPECT_EQ(completions, 0) << "no load callback";
}

// A state switch destroys a stream that is still downloading, which stops the download.
TEST_F(OrbSoundTest, DestroyingAStreamStopsItsDownload) {
    LoopbackHttpServer server;
    const std::string body(2 << 20, 'x');
    server.serve("/long.ogg", LoopbackHttpServer::Route(body).inPieces(16384, 10));
    const auto sound = front->stream(server.url("/long.ogg"));
    int progress = 0;
    count(*sound, "progress", progress);
    runUntil([&] { return progress > 0; });
    front->destroy(false);
    EXPECT_FALSE(sound->exists);
    runUntil([&] { return server.openConnections() == 0; });
    EXPECT_EQ(server.openConnections(), 0);
    EXPECT_LT(server.bodyBytesSent(), body.size());
}
