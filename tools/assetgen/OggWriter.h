#pragma once

#include <string>
#include <vector>

// Encodes 44,100 Hz samples (-1..1; interleaved when stereo) as an Ogg Vorbis file with
// libvorbisenc.
class OggWriter {
public:
    static constexpr int kRate = 44100;
    static void write(const std::string& path, const std::vector<float>& interleaved, float quality, int channels = 2);
};
