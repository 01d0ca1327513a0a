/*
 * Checks that sounds load from files and bytes with the right length in milliseconds, that
 * unusable input gives null, and that the media classes can be built and read by name. The file
 * tests share a fixture that gives each test a fresh folder and writes in-memory tones or raw
 * bytes into it; the other tests touch no files of their own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/media/Sound.h"
#include "platform/media/SoundTransform.h"
#include "runtime/ClassInfo.h"
#include "Tone.h"

using namespace platform;

namespace {

// A file in a folder of its own, removed with the fixture.
class SoundFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id plus test name keeps tests running at the same time, in one binary or
        // several, out of each other's folder.
        dir = std::filesystem::temp_directory_path() /
              ("sound-test-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const auto path = dir / name;
        // The temporary stream closes at the end of this statement, so the bytes are on file
        // before the path is handed to a loader.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path.string();
    }

    std::filesystem::path dir;
};

}  // namespace

TEST_F(SoundFileTest, LoadsWavAndOggFilesWithTheirLength) {
    // 300 ms at 22050 Hz is 6615 frames, a whole number, so the length can be compared exactly.
    const auto wav = Sound::fromFile(write("tone.wav", tone::wav(tone::sine(1, 22050, 300))));
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav->length(), 300);
    const auto ogg = Sound::fromFile(write("tone.ogg", tone::ogg(tone::sine(2, 44100, 750))));
    ASSERT_TRUE(ogg);
    EXPECT_EQ(ogg->length(), 750);
}

TEST_F(SoundFileTest, WhatCannotBeReadGivesNull) {
    EXPECT_FALSE(Sound::fromFile((dir / "missing.ogg").string()));
    EXPECT_FALSE(Sound::fromFile(dir.string())) << "a folder";
    EXPECT_FALSE(Sound::fromFile(write("empty.wav", {})));
    EXPECT_FALSE(Sound::fromFile(write("text.ogg", {'h', 'e', 'l', 'l', 'o'})));
}

TEST(SoundTest, WithoutDataThereIsNothingToPlay) {
    auto empty = rt::make<Sound>();
    EXPECT_EQ(empty->length(), 0);
    EXPECT_FALSE(empty->play());

    auto sound = Sound::fromBytes(tone::wav(tone::sine(1, 8000, 100)));
    ASSERT_TRUE(sound);
    // Closing brings a loaded sound to the same state as one that never had data.
    sound->close();
    EXPECT_EQ(sound->length(), 0);
    EXPECT_FALSE(sound->play());
}

TEST(SoundTest, ClassesByName) {
    for (const char* name : {"openfl.media.Sound", "openfl.media.SoundChannel", "openfl.media.SoundTransform",
                             "openfl.media.SoundMixer"})
        EXPECT_NE(rt::ClassInfo::byName(name), nullptr) << name;

    // 0.25 has an exact binary form, so the plain equality below holds.
    const rt::Value transform = rt::ClassInfo::byName("openfl.media.SoundTransform")->construct(std::vector<rt::Value>{0.25, -1});
    EXPECT_EQ(rt::getProperty(transform, "volume").toFloat(), 0.25);
    EXPECT_EQ(rt::getProperty(transform, "pan").toFloat(), -1);
    const rt::Value fresh = rt::ClassInfo::byName("openfl.media.SoundTransform")->construct({});
    EXPECT_EQ(rt::getProperty(fresh, "volume").toFloat(), 1);

    const rt::Value sound = rt::ClassInfo::byName("openfl.media.Sound")->construct({});
    EXPECT_EQ(rt::getProperty(sound, "length").toFloat(), 0);
    EXPECT_TRUE(rt::callMethod(sound, "play", {}).isNull());
}
