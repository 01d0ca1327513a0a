#pragma once

// OpenAL Soft's wave driver as the test's ears: everything played goes to a WAV file of this
// process, read back once the device is closed.

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/media/AudioDevice.h"
#include "platform/media/PcmData.h"
#include "platform/media/SoundChannel.h"
#include "platform/media/SoundMixer.h"
#include "platform/media/WavDecoder.h"

namespace wave_output {

constexpr int32_t kRate = 44100;

// A folder of this process for the driver's configuration and output, removed at exit.
struct Folder {
    std::filesystem::path path;
    Folder() : path(std::filesystem::temp_directory_path() / ("sound-output-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(path);
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

inline const Folder& folder() {
    static const Folder f;
    return f;
}

// Points OpenAL at a configuration whose only driver is the wave writer, with `file` as its
// output (empty: the driver refuses to open). Must run before the process's first OpenAL call.
inline void configure(const std::string& file) {
    const auto config = folder().path / "alsoft.ini";
    std::ofstream(config) << "[general]\ndrivers=wave\nchannels=stereo\nsample-type=int16\nfrequency=" << kRate
                          << "\n[wave]\nfile=" << file << "\n";
    setenv("ALSOFT_CONF", config.c_str(), 1);
}

// The output file, configured on first use.
inline const std::filesystem::path& file() {
    static const std::filesystem::path out = [] {
        auto path = folder().path / "out.wav";
        configure(path.string());
        return path;
    }();
    return out;
}

// Closes the device, which completes the file, and reads what was played since it opened.
inline platform::PcmData take() {
    platform::AudioDevice::close();
    std::ifstream in(file(), std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return platform::WavDecoder::decode(bytes).value_or(platform::PcmData{});
}

// Runs the mixer's per-frame work, as the frame loop does, until the channel stops; gives up
// after about five seconds.
inline void playOut(const platform::SoundChannel& channel) {
    for (int i = 0; i < 2500 && channel.playing(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        platform::SoundMixer::update();
    }
}

// Milliseconds of sound louder than `threshold`: the audible stretches summed, where silences of
// more than 2 ms split stretches and are left out. A streamed source that runs dry while the
// machine is busy pauses for a moment, and the pause is no part of what was heard; the quiet
// instants of a tone's zero crossings are far shorter than the gap. 0 for silence.
inline double audibleMs(const platform::PcmData& pcm, int32_t threshold = 300) {
    const size_t gapFrames = size_t(pcm.sampleRate) * 2 / 1000;
    size_t heard = 0, stretchStart = 0, lastLoud = 0;
    bool any = false;
    for (size_t f = 0; f < pcm.frames(); ++f) {
        bool loud = false;
        for (int32_t c = 0; c < pcm.channels; ++c) loud |= std::abs(int32_t(pcm.samples[f * pcm.channels + c])) > threshold;
        if (!loud) continue;
        if (!any || f - lastLoud > gapFrames) {
            if (any) heard += lastLoud - stretchStart + 1;
            stretchStart = f;
        }
        any = true;
        lastLoud = f;
    }
    if (any) heard += lastLoud - stretchStart + 1;
    return pcm.sampleRate > 0 ? double(heard) * 1000 / pcm.sampleRate : 0;
}

// Sum of squares of one channel.
inline double energy(const platform::PcmData& pcm, int32_t channel) {
    double sum = 0;
    for (size_t f = 0; f < pcm.frames(); ++f) {
        const double s = pcm.samples[f * pcm.channels + channel];
        sum += s * s;
    }
    return sum;
}

}  // namespace wave_output
