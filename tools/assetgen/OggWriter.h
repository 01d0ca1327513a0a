#pragma once

#include <string>
#include <vector>

// Encodes stereo 44,100 Hz samples (interleaved, -1..1) as an Ogg Vorbis file with libvorbisenc.
class OggWriter {
public:
    static constexpr int kRate = 44100;
    static void write(const std::string& path, const std::vector<float>& interleaved, float quality);
};
