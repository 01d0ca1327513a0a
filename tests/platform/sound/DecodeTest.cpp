/*
 * Encodes generated tones as WAV and Ogg Vorbis in memory, decodes them and compares the result
 * with the source. WAV at 16 bits must come back exactly and at 8 bits within one step, while Ogg
 * must keep the length and about the same peaks. Foreign or unsupported data gives an empty
 * result, and a cut WAV file the frames that are left. The last test also goes through a file on
 * disk and checks that a requested stop gives nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stop_token>
#include <string>

#include "platform/media/AudioBuffer.h"
#include "platform/media/OggDecoder.h"
#include "platform/media/SoundDecoder.h"
#include "platform/media/WavDecoder.h"
#include "Tone.h"

using namespace platform;

namespace {

// The peak as a distance from zero, 0 when there are no frames. `channel` counts from 0 and must
// be below the number of channels.
int32_t loudest(const PcmData& pcm, int channel) {
    int32_t peak = 0;
    // The channels are interleaved: in stereo, channel 1 is at the indexes 1, 3, 5 and so on.
    for (size_t f = 0; f < pcm.frames(); ++f)
        peak = std::max(peak, std::abs(int32_t(pcm.samples[f * pcm.channels + channel])));
    return peak;
}

}  // namespace

// `bits` is the sample width in the file, and `extensible` picks the longer form of the format
// header. `name` ends the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct WavCase {
    std::string name;
    int32_t channels, rate, bits;
    bool extensible;
};

class WavDecodeTest : public ::testing::TestWithParam<WavCase> {};

TEST_P(WavDecodeTest, ReadsTheSamplesBack) {
    const WavCase& c = GetParam();
    const PcmData source = tone::sine(c.channels, c.rate, 250);
    const auto decoded = WavDecoder::decode(tone::wav(source, c.bits, c.extensible));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->channels, c.channels);
    EXPECT_EQ(decoded->sampleRate, c.rate);
    ASSERT_EQ(decoded->frames(), source.frames());
    // At 22050 Hz, 250 ms are 5512.5 frames; the length must still come out as 250 from a whole
    // number of them.
    EXPECT_EQ(decoded->lengthMs(), 250);
    // An 8-bit sample keeps only the upper byte of a 16-bit one, so its steps are 256 apart.
    const int32_t tolerance = c.bits == 8 ? 256 : 0;
    for (size_t i = 0; i < source.samples.size(); ++i)
        ASSERT_NEAR(decoded->samples[i], source.samples[i], tolerance) << "sample " << i;
}

// The case's name shows in the output, as in Formats/WavDecodeTest.ReadsTheSamplesBack/Mono8.
INSTANTIATE_TEST_SUITE_P(Formats, WavDecodeTest,
                         ::testing::Values(WavCase{"Mono8", 1, 22050, 8, false}, WavCase{"Mono16", 1, 44100, 16, false},
                                           WavCase{"Stereo8", 2, 11025, 8, false},
                                           WavCase{"Stereo16", 2, 48000, 16, false},
                                           WavCase{"Extensible16", 2, 44100, 16, true}),
                         [](const auto& info) { return info.param.name; });

TEST(WavDecoderTest, RefusesWhatItCannotPlay) {
    const PcmData mono = tone::sine(1, 8000, 50);
    // Format tag 3 means floating-point samples. The extensible form carries the tag in its
    // sub-format, so the decoder has to look there as well.
    EXPECT_FALSE(WavDecoder::decode(tone::wav(mono, 16, false, 3))) << "float samples";
    EXPECT_FALSE(WavDecoder::decode(tone::wav(mono, 16, true, 3))) << "extensible float samples";
    EXPECT_FALSE(WavDecoder::decode(tone::wav(mono, 24))) << "24-bit";
    EXPECT_FALSE(WavDecoder::decode(tone::wav(tone::sine(3, 8000, 50)))) << "three channels";
    // Breaks off inside the name of the first chunk, so there is no whole chunk header to read.
    const std::vector<uint8_t> garbage = {'R', 'I', 'F', 'F', 1, 2, 3, 4, 'W', 'A', 'V', 'E', 'f', 'm', 't'};
    EXPECT_FALSE(WavDecoder::decode(garbage));
    EXPECT_FALSE(WavDecoder::decode({}));
}

TEST(WavDecoderTest, ACutFileKeepsTheWholeFramesPresent) {
    std::vector<uint8_t> bytes = tone::wav(tone::sine(2, 8000, 100));  // 800 frames of 4 bytes
    bytes.resize(bytes.size() - 1600 - 3);                             // 400 frames and 1 byte left
    const auto decoded = WavDecoder::decode(bytes);
    ASSERT_TRUE(decoded);
    // Of 3200 data bytes 1603 are cut, which leaves 1597: 399 frames of 4 bytes and 1 byte over,
    // which is dropped. The header still gives the old length, so the decoder must go by the bytes
    // present.
    EXPECT_EQ(decoded->frames(), 399u);
}

TEST(OggDecoderTest, DecodesMonoAndStereo) {
    for (const int32_t channels : {1, 2}) {
        const PcmData source = tone::sine(channels, 44100, 500);
        const auto decoded = OggDecoder::decode(tone::ogg(source));
        ASSERT_TRUE(decoded) << channels;
        EXPECT_EQ(decoded->channels, channels);
        EXPECT_EQ(decoded->sampleRate, 44100);
        // Vorbis codes in blocks, so the exact count needs the padding after the last frame cut
        // off at the end position the stream gives.
        EXPECT_EQ(decoded->frames(), source.frames());
        EXPECT_EQ(decoded->lengthMs(), 500);
        // A lossy copy of the tone: about the same peak on each channel.
        for (int32_t c = 0; c < channels; ++c) EXPECT_NEAR(loudest(*decoded, c), loudest(source, c), 2000) << c;
    }
}

// A chained stream of links in one format decodes whole, its first link first.
TEST(OggDecoderTest, DecodesEveryLinkOfAChainedStream) {
    // The links differ in length but share channels and rate, as one PcmData holds a single value
    // for each.
    const PcmData first = tone::sine(2, 22050, 500, 440), second = tone::sine(2, 22050, 700, 300, 0.25);
    const std::optional<PcmData> alone = OggDecoder::decode(tone::ogg(first));
    const std::optional<PcmData> chain = OggDecoder::decode(tone::chained({tone::ogg(first), tone::ogg(second)}));
    ASSERT_TRUE(alone && chain);
    EXPECT_EQ(chain->channels, 2);
    ASSERT_EQ(chain->frames(), first.frames() + second.frames());
    // Compared with the first link decoded alone and not with its source, since the coding is
    // lossy; the same bytes decode to the same samples.
    EXPECT_TRUE(std::equal(alone->samples.begin(), alone->samples.end(), chain->samples.begin()));
}

TEST(OggDecoderTest, RefusesDataThatIsNotVorbis) {
    std::vector<uint8_t> bytes = tone::ogg(tone::sine(1, 8000, 100));
    // The first page of a Vorbis stream takes 58 bytes, so the data ends within it.
    bytes.resize(40);
    EXPECT_FALSE(OggDecoder::decode(bytes));
    EXPECT_FALSE(OggDecoder::decode(tone::wav(tone::sine(1, 8000, 10))));
}

// A decoding whose stop is requested gives nothing, from bytes or from a file, whatever the kind;
// one not stopped gives every link of a chained stream.
TEST(SoundDecoderTest, AStopRequestedGivesNothing) {
    const PcmData tone = tone::sine(1, 22050, 500);
    const std::vector<uint8_t> ogg = tone::ogg(tone);
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        size_t frames;
    } cases[] = {
        {"a WAV file", tone::wav(tone), tone.frames()},
        {"an Ogg stream", ogg, tone.frames()},
        {"a chained Ogg stream", tone::chained({ogg, ogg, ogg}), 3 * tone.frames()},
    };
    // Written anew for each case. The name has no extension, so the kind must be told from the
    // contents.
    const std::filesystem::path file = std::filesystem::current_path() / "stopped-sound";
    for (const auto& c : cases) {
        // The stream is a temporary: it closes at the end of this statement, and the file is
        // complete before it is read.
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
        std::stop_source stopped;
        // Requested before any decoding starts, so the outcome does not hang on timing.
        stopped.request_stop();
        EXPECT_FALSE(SoundDecoder::decode(c.bytes, stopped.get_token())) << c.what;
        EXPECT_FALSE(SoundDecoder::decodeFile(file.string(), stopped.get_token())) << c.what;
        EXPECT_FALSE(AudioBuffer::ofFile(file.string(), stopped.get_token())) << c.what;
        EXPECT_FALSE(AudioBuffer::ofBytes(c.bytes, stopped.get_token())) << c.what;
        // The same bytes decode whole when no stop is requested, so the empty results above come
        // from the stop and not from the data.
        const std::optional<PcmData> whole = SoundDecoder::decode(c.bytes, std::stop_source().get_token());
        ASSERT_TRUE(whole) << c.what;
        EXPECT_EQ(whole->frames(), c.frames) << c.what;
        EXPECT_TRUE(AudioBuffer::ofFile(file.string(), std::stop_source().get_token())) << c.what;
    }
    std::filesystem::remove(file);
}
