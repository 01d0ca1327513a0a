/*
 * Checks that reading a sound a piece at a time gives the same samples as decoding it whole. The
 * fixture makes a tone, decodes all of it as the reference and opens a reader on the same bytes,
 * from memory for Ogg and from a temporary file for WAV. The tests ask both sides for the same
 * range of frames and compare the interleaved samples. The last test covers inputs that give no
 * reader.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/media/SoundDecoder.h"
#include "Tone.h"

using namespace platform;

namespace {

struct ReaderCase {
    std::string name;
    bool ogg;
    int32_t channels, bits;
};

// A sound stored as a file (WAV) or as bytes (Ogg Vorbis), and what the whole decode gives.
class PcmReaderTest : public ::testing::TestWithParam<ReaderCase> {
protected:
    void SetUp() override {
        const ReaderCase& c = GetParam();
        const std::vector<uint8_t> bytes =
            c.ogg ? tone::ogg(tone::sine(c.channels, 44100, 900)) : tone::wav(tone::sine(c.channels, 22050, 900), c.bits);
        whole = *SoundDecoder::decode(bytes);
        path = std::filesystem::temp_directory_path() / ("pcm-reader-" + std::to_string(getpid()) + "-" + c.name);
        // The unnamed stream closes at the end of this statement, so the file is complete on disk
        // before openFile reads it.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        reader = c.ogg ? SoundDecoder::openBytes(bytes) : SoundDecoder::openFile(path.string());
    }
    // Removing a path that is already gone is no error, which the test that removes the file
    // itself relies on.
    void TearDown() override { std::filesystem::remove(path); }

    // `count` frames from `first` as the reader gives them.
    std::vector<int16_t> read(PcmReader& from, uint64_t first, size_t count) {
        // The filler value shows up as a mismatch if the reader counts frames it did not write.
        std::vector<int16_t> out(count * size_t(whole.channels), 12345);
        out.resize(from.read(first, out) * size_t(whole.channels));
        return out;
    }
    std::vector<int16_t> expected(uint64_t first, size_t count) {
        const size_t stride = size_t(whole.channels);
        // Both ends are clamped: with 100 stereo frames left, a request for 1000 gives 200
        // samples, and a start at or past the end gives none.
        const size_t begin = std::min<size_t>(first * stride, whole.samples.size());
        const size_t end = std::min(whole.samples.size(), begin + count * stride);
        return {whole.samples.begin() + std::ptrdiff_t(begin), whole.samples.begin() + std::ptrdiff_t(end)};
    }

    PcmData whole;
    std::filesystem::path path;
    std::unique_ptr<PcmReader> reader;
};

}  // namespace

TEST_P(PcmReaderTest, GivesTheSamplesOfTheWholeDecodeFromAnyFrame) {
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->channels(), whole.channels);
    EXPECT_EQ(reader->sampleRate(), whole.sampleRate);
    ASSERT_EQ(reader->frames(), whole.frames());

    // On from where the last read ended, back, forward, across the end and past it.
    const uint64_t frames = whole.frames();
    for (const auto& [first, count] : std::vector<std::pair<uint64_t, size_t>>{
             {0, 1000}, {1000, 4096}, {frames / 2, 777}, {3, 5}, {frames - 100, 1000}, {frames, 10}, {frames + 5000, 10}})
        EXPECT_EQ(read(*reader, first, count), expected(first, count)) << "from " << first << " for " << count;

    // Another reader of the same sound reads on its own.
    const std::unique_ptr<PcmReader> other = reader->open();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(read(*other, 200, 300), expected(200, 300));
    EXPECT_EQ(read(*reader, 500, 300), expected(500, 300));
    // Goes on from frame 500, where this reader stopped, after the first one has read the same
    // frames, so a place shared between the two would show.
    EXPECT_EQ(read(*other, 500, 300), expected(500, 300));
}

// The name is gone before the first read, so neither the reader nor one opened from it can go back
// to the path. The Ogg cases read from memory and do not depend on the file.
TEST_P(PcmReaderTest, AFileStaysReadableOnceRemoved) {
    ASSERT_NE(reader, nullptr);
    std::filesystem::remove(path);
    EXPECT_EQ(read(*reader, 100, 200), expected(100, 200));
    const std::unique_ptr<PcmReader> other = reader->open();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(read(*other, 300, 200), expected(300, 200));
}

INSTANTIATE_TEST_SUITE_P(Kinds, PcmReaderTest,
                         ::testing::Values(ReaderCase{"MonoWav8", false, 1, 8}, ReaderCase{"StereoWav16", false, 2, 16},
                                           ReaderCase{"MonoOgg", true, 1, 16}, ReaderCase{"StereoOgg", true, 2, 16}),
                         [](const auto& info) { return info.param.name; });

TEST(PcmReaderOpenTest, OnlyWavFilesAndOggBytesAreRead) {
    const std::vector<uint8_t> ogg = tone::ogg(tone::sine(1, 8000, 200));
    EXPECT_EQ(SoundDecoder::openBytes(tone::wav(tone::sine(1, 8000, 50))), nullptr) << "WAV bytes decode whole";
    std::vector<uint8_t> cut = ogg;
    // Forty bytes end inside the first page, whose header takes 28 and whose Vorbis identification
    // packet takes 30 more.
    cut.resize(40);
    EXPECT_EQ(SoundDecoder::openBytes(cut), nullptr);
    EXPECT_EQ(SoundDecoder::openFile(std::filesystem::temp_directory_path().string()), nullptr) << "a folder";
    EXPECT_EQ(SoundDecoder::openFile("/nonexistent/tone.wav"), nullptr);
}
