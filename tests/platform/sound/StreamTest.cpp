#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <unistd.h>

#include "platform/events/Event.h"
#include "platform/events/EventListener.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundMixer.h"
#include "Tone.h"

using namespace platform;

namespace {

// Streams `url` and runs mixer frames until the sound reports; the event types it received. The
// wait is on the report itself, however loaded the machine: the bound of ten minutes only keeps a
// load that hangs from holding the suite.
std::string stream(const std::string& url, rt::Ref<Sound>& sound) {
    sound = rt::make<Sound>();
    std::string heard;
    for (const char* type : {Event::COMPLETE, "ioError"})
        sound->addEventListener(type, EventListener::make([&heard](Event& e) { heard += e.type(); }));
    sound->load(url);
    const auto hangGuard = std::chrono::steady_clock::now() + std::chrono::minutes(10);
    while (heard.empty() && std::chrono::steady_clock::now() < hangGuard) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        SoundMixer::update();
    }
    return heard;
}

}  // namespace

TEST(StreamTest, FilesAndFileUrlsLoadOtherSchemesFail) {
    const std::string path = (std::filesystem::temp_directory_path() / ("orb-stream-test-" + std::to_string(::getpid()) + ".wav")).string();
    const auto bytes = tone::wav(tone::sine(1, 22050, 250));
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    struct Case {
        std::string url, heard;
        double length;
    };
    const Case cases[] = {{path, "complete", 250}, {"file://" + path, "complete", 250},
                          {"ftp://127.0.0.1/x.wav", "ioError", 0}, {path + ".missing", "ioError", 0}};
    for (const Case& c : cases) {
        rt::Ref<Sound> sound;
        EXPECT_EQ(stream(c.url, sound), c.heard) << c.url;
        EXPECT_EQ(sound->length(), c.length) << c.url;
    }
    std::filesystem::remove(path);
}

// A long sound streamed from a file is kept as stored and decoded as it plays: it holds its Ogg
// bytes, not the 5 MB its samples would take.
TEST(StreamTest, ALongSoundIsDecodedAsItPlays) {
    const std::string path = (std::filesystem::temp_directory_path() / ("orb-stream-test-long-" + std::to_string(::getpid()) + ".ogg")).string();
    const auto bytes = tone::ogg(tone::sine(2, 44100, 30000, 440, 0));
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    rt::Ref<Sound> sound;
    EXPECT_EQ(stream(path, sound), "complete");
    ASSERT_TRUE(sound->audioBuffer());
    EXPECT_TRUE(sound->audioBuffer()->streamed());
    EXPECT_TRUE(sound->audioBuffer()->pcm().samples.empty());
    EXPECT_EQ(sound->length(), 30000);
    EXPECT_TRUE(sound->play());
    std::filesystem::remove(path);
}
