#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "../../runtime/LoopbackHttpServer.h"
#include "platform/events/EventListener.h"
#include "platform/events/ProgressEvent.h"
#include "platform/media/Sound.h"
#include "Tone.h"
#include "WaveOutput.h"

using namespace platform;
using Route = LoopbackHttpServer::Route;

namespace {

// A streaming sound's events in order ("progress" counted apart), the bytes it had loaded when
// "id3" came, and whether every event came on the thread that runs the frames.
struct Recorder {
    std::vector<std::string> events;
    int progressEvents = 0;
    double loaded = 0, total = 0;
    double loadedAtId3 = -1;
    bool onFrameThread = true;

    void listen(Sound& sound) {
        for (const char* type : {ProgressEvent::PROGRESS, "id3", Event::COMPLETE, "ioError"})
            sound.addEventListener(type, EventListener::make([this, frames = std::this_thread::get_id()](Event& e) {
                onFrameThread = onFrameThread && std::this_thread::get_id() == frames;
                if (const auto* progress = dynamic_cast<ProgressEvent*>(&e)) {
                    ++progressEvents;
                    loaded = progress->bytesLoaded;
                    total = progress->bytesTotal;
                    return;
                }
                if (e.type() == "id3") loadedAtId3 = loaded;
                events.push_back(e.type());
            }));
    }
    bool ended() const { return !events.empty() && (events.back() == Event::COMPLETE || events.back() == "ioError"); }
};

std::string text(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Runs frames of the mixer until `done`; about ten seconds at most.
template <class Done>
void runFramesUntil(Done done) {
    for (int i = 0; i < 2000 && !done(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        SoundMixer::update();
    }
}

// Each test hears its sound through the wave driver, on a freshly opened output file.
class SoundHttpStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        wave_output::file();
        AudioDevice::close();
    }
    void TearDown() override { AudioDevice::close(); }

    // Streams `path` from the server and runs frames until the stream ends.
    rt::Ref<Sound> stream(const std::string& url) {
        auto sound = rt::make<Sound>();
        recorder.listen(*sound);
        sound->load(url);
        runFramesUntil([this] { return recorder.ended(); });
        return sound;
    }

    LoopbackHttpServer server;
    Recorder recorder;
};

}  // namespace

TEST_F(SoundHttpStreamTest, OggHeadersAreReadWhileItArrivesThenItPlays) {
    const auto bytes = tone::ogg(tone::sine(2, 44100, 1500), {"TITLE=Loopback Song", "artist=The Testers"});
    server.serve("/song.ogg", Route(text(bytes)).inPieces(512, 10));
    const auto sound = stream(server.url("/song.ogg"));

    EXPECT_EQ(recorder.events, (std::vector<std::string>{"id3", "complete"}));
    EXPECT_GT(recorder.progressEvents, 1);
    EXPECT_TRUE(recorder.onFrameThread);
    EXPECT_EQ(recorder.loaded, bytes.size());
    EXPECT_EQ(recorder.total, bytes.size());
    EXPECT_LT(recorder.loadedAtId3, bytes.size()) << "the tags are read from the first pages, before the rest arrives";
    EXPECT_EQ(sound->id3()->songName, "Loopback Song");
    EXPECT_EQ(sound->id3()->artist, "The Testers");
    EXPECT_EQ(sound->length(), 1500);

    const auto channel = sound->play();
    ASSERT_TRUE(channel);
    wave_output::playOut(*channel);
    EXPECT_NEAR(wave_output::audibleMs(wave_output::take()), 1500, 15);
}

// A long sound is kept as it arrived and decoded as it plays, its tags read from its first pages.
TEST_F(SoundHttpStreamTest, ALongOggIsDecodedAsItPlays) {
    const auto bytes = tone::ogg(tone::sine(2, 44100, 30000, 440, 0), {"TITLE=Long Song"});
    server.serve("/long.ogg", Route(text(bytes)).inPieces(4096, 10));
    const auto sound = stream(server.url("/long.ogg"));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"id3", "complete"}));
    ASSERT_TRUE(sound->audioBuffer());
    EXPECT_TRUE(sound->audioBuffer()->streamed());
    EXPECT_TRUE(sound->audioBuffer()->pcm().samples.empty());
    EXPECT_EQ(sound->length(), 30000);
    EXPECT_EQ(sound->id3()->songName, "Long Song");
    EXPECT_TRUE(sound->play());
}

TEST_F(SoundHttpStreamTest, WavOfUnknownLengthLoadsWhenItHasArrived) {
    server.serve("/tone.wav", Route(text(tone::wav(tone::sine(1, 22050, 250)))).inPieces(1000, 2).unannounced());
    const auto sound = stream(server.url("/tone.wav"));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"complete"}));
    EXPECT_EQ(recorder.total, 0) << "no length was announced";
    EXPECT_EQ(sound->length(), 250);
    EXPECT_EQ(sound->id3()->songName, "");
}

// A download cut short is a failure, not a shorter sound.
TEST_F(SoundHttpStreamTest, FailedDownloadsAndOtherSchemesReportIoError) {
    server.serve("/text.ogg", Route("OggS but not really a sound"));
    const auto song = tone::ogg(tone::sine(2, 44100, 3000));
    server.serve("/cut.ogg", Route(text(song)).cutAfter(song.size() * 3 / 4));
    const std::string cases[] = {server.url("/missing.ogg"), server.url("/text.ogg"), server.url("/cut.ogg"),
                                 LoopbackHttpServer::refusedUrl(),
                                 "ftp://127.0.0.1/song.ogg", "gopher://127.0.0.1/song.ogg"};
    for (const std::string& url : cases) {
        recorder = Recorder();
        const auto sound = stream(url);
        EXPECT_EQ(recorder.events, (std::vector<std::string>{"ioError"})) << url;
        EXPECT_EQ(sound->length(), 0) << url;
        EXPECT_FALSE(sound->play()) << url;
    }
}

TEST_F(SoundHttpStreamTest, ClosingTheSoundStopsTheDownload) {
    const std::string body(2 << 20, 'x');
    server.serve("/long.ogg", Route(body).inPieces(16384, 10));
    const auto sound = rt::make<Sound>();
    recorder.listen(*sound);
    sound->load(server.url("/long.ogg"));
    runFramesUntil([this] { return recorder.progressEvents > 0; });
    sound->close();
    runFramesUntil([this] { return server.openConnections() == 0; });
    EXPECT_EQ(server.openConnections(), 0);
    EXPECT_LT(server.bodyBytesSent(), body.size());
    const int progressAtClose = recorder.progressEvents;
    for (int i = 0; i < 10; ++i) SoundMixer::update();
    EXPECT_EQ(recorder.progressEvents, progressAtClose);
    EXPECT_TRUE(recorder.events.empty()) << "a closed stream reports nothing more";
}

// A sound still waiting for its download as the process exits, held by something that outlives
// every test as a leaked object would be: the exit stops its loader's workers and joins them, so
// the check that no thread of the program's runs at the exit passes.
TEST_F(SoundHttpStreamTest, ALoadStillWaitingAtTheExitIsStoppedWithTheProcess) {
    static LoopbackListener silent([](int) {});  // takes the connection and never answers
    static auto* held = new rt::Ref<Sound>(rt::make<Sound>());
    (*held)->load("http://127.0.0.1:" + std::to_string(silent.port()) + "/song.ogg");
    SoundMixer::update();
    EXPECT_FALSE((*held)->audioBuffer());
}
