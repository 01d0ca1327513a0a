/*
 * Picks a decoder or a reader by the first four bytes of the data. One path decodes everything
 * into samples at once; the other opens a reader that decodes on demand, from disk for WAV and
 * from bytes held in memory for Ogg. Input that matches neither mark gives an empty result, not an
 * exception.
 */
#include "platform/media/SoundDecoder.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/media/OggReader.h"
#include "platform/media/WavDecoder.h"
#include "platform/media/WavReader.h"

namespace platform {

namespace {

constexpr std::string_view kWavMagic = "RIFF";
constexpr std::string_view kOggMagic = "OggS";

bool startsWith(std::span<const uint8_t> bytes, std::string_view magic) {
    // The size is checked first, so that data shorter than the mark, or empty, is never compared
    // past its end.
    return bytes.size() >= magic.size() && std::memcmp(bytes.data(), magic.data(), magic.size()) == 0;
}

}  // namespace

std::optional<PcmData> SoundDecoder::decode(std::span<const uint8_t> bytes, const std::stop_token& stop) {
    if (startsWith(bytes, kWavMagic)) return WavDecoder::decode(bytes, stop);
    if (startsWith(bytes, kOggMagic)) return OggDecoder::decode(bytes, stop);
    return std::nullopt;
}

namespace {

// A file is read in blocks of this many bytes, `stop` looked at between them.
constexpr size_t kReadBlock = 1 << 20;

// The bytes of a regular file; nothing when it cannot be read or `stop` is requested.
std::optional<std::vector<uint8_t>> readFile(const std::string& path, const std::stop_token& stop) {
    std::error_code error;
    // The overloads taking an error code report a missing file through it instead of throwing.
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    const auto size = std::filesystem::file_size(path, error);
    if (error) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(size);
    // 2,500,000 bytes are read as two blocks of 1,048,576 and one of 402,848. An empty file skips
    // the loop and gives no bytes, which decode then turns down.
    for (size_t at = 0; at < bytes.size(); at += kReadBlock) {
        if (stop.stop_requested()) return std::nullopt;
        const size_t block = std::min(kReadBlock, bytes.size() - at);
        // A short read counts as failure too, as when the file shrank after its size was taken.
        if (!in.read(reinterpret_cast<char*>(bytes.data() + at), std::streamsize(block))) return std::nullopt;
    }
    return bytes;
}

}  // namespace

std::optional<PcmData> SoundDecoder::decodeFile(const std::string& path, const std::stop_token& stop) {
    const std::optional<std::vector<uint8_t>> bytes = readFile(path, stop);
    return bytes ? decode(*bytes, stop) : std::nullopt;
}

std::unique_ptr<PcmReader> SoundDecoder::openFile(const std::string& path, const std::stop_token& stop) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return nullptr;
    char magic[4] = {};
    // A file of fewer than four bytes fails here. The temporary stream closes with this statement,
    // before the file is opened again below.
    if (!std::ifstream(path, std::ios::binary).read(magic, 4)) return nullptr;
    const std::span<const uint8_t> head(reinterpret_cast<const uint8_t*>(magic), 4);
    if (startsWith(head, kWavMagic)) return WavReader::openFile(path);
    if (!startsWith(head, kOggMagic)) return nullptr;
    std::optional<std::vector<uint8_t>> bytes = readFile(path, stop);
    if (!bytes) return nullptr;
    return OggReader::openBytes(std::make_shared<const std::vector<uint8_t>>(std::move(*bytes)));
}

std::unique_ptr<PcmReader> SoundDecoder::openBytes(std::span<const uint8_t> bytes) {
    if (!startsWith(bytes, kOggMagic)) return nullptr;
    // Copied, because the span does not own its bytes and the reader may outlive them.
    return OggReader::openBytes(std::make_shared<const std::vector<uint8_t>>(bytes.begin(), bytes.end()));
}

}  // namespace platform
