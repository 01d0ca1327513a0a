#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Encodes samples (-1..1; interleaved when stereo) as Ogg Vorbis with libvorbisenc.
class OggWriter {
public:
    static constexpr int kRate = 44100;
    // `comments` go into the stream's comment header as they stand ("TITLE=...").
    static std::vector<uint8_t> encode(const std::vector<float>& interleaved, float quality, int channels = 2,
                                       int rate = kRate, const std::vector<std::string>& comments = {});
    static void write(const std::string& path, const std::vector<float>& interleaved, float quality, int channels = 2);
};
