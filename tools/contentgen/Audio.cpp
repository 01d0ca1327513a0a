/*
 * Encodes all samples in memory, then writes the bytes at once. The stream is checked after the
 * write, so a failed open throws there too.
 */
#include "Audio.h"

#include <fstream>
#include <stdexcept>

#include "assetgen/OggWriter.h"

void writeOgg(const Output& out, const std::string& relative, const std::vector<float>& samples, int channels,
              float quality) {
    const std::vector<uint8_t> bytes = OggWriter::encode(samples, quality, channels);
    std::ofstream file(out.path(relative), std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!file) throw std::runtime_error("cannot write " + relative);
}
