#include "platform/media/OggDecoder.h"

#include "platform/media/StreamBuffer.h"
#include "runtime/ScriptMemory.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <string>
#include <string_view>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

using MemoryFile = OggDecoder::MemoryFile;

size_t readMemory(void* out, size_t size, size_t count, void* source) {
    auto& file = *static_cast<MemoryFile*>(source);
    // Every block libvorbisfile decodes, and every page it looks at as it opens a chained
    // stream, comes through here: a stop ends either as the end of the data would.
    if (size == 0 || file.stop.stop_requested()) return 0;
    const size_t items = std::min(count, (file.bytes.size() - file.at) / size);
    std::memcpy(out, file.bytes.data() + file.at, items * size);
    file.at += items * size;
    return items;
}

int seekMemory(void* source, ogg_int64_t offset, int whence) {
    auto& file = *static_cast<MemoryFile*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = ogg_int64_t(file.at);
    else if (whence == SEEK_END) base = ogg_int64_t(file.bytes.size());
    const ogg_int64_t target = base + offset;
    if (target < 0 || target > ogg_int64_t(file.bytes.size())) return -1;
    file.at = size_t(target);
    return 0;
}

constexpr int kBigEndian = std::endian::native == std::endian::big ? 1 : 0;

long tellMemory(void* source) { return long(static_cast<MemoryFile*>(source)->at); }

// Arriving bytes as a file that cannot seek: a read waits for them.
size_t readStream(void* out, size_t size, size_t count, void* source) {
    return size == 0 ? 0 : static_cast<StreamBuffer*>(source)->read(out, size * count) / size;
}

// Closes the stream however decoding ends.
struct StreamGuard {
    OggVorbis_File* file;
    ~StreamGuard() { ov_clear(file); }
};

// Keeps the first TITLE and ARTIST comment ("NAME=value", the name in any case).
void readTag(std::string_view comment, PcmData& pcm) {
    const size_t equals = comment.find('=');
    if (equals == std::string_view::npos) return;
    std::string name(comment.substr(0, equals));
    for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
    std::string& field = name == "TITLE" ? pcm.title : name == "ARTIST" ? pcm.artist : name;
    if (&field != &name && field.empty()) field = comment.substr(equals + 1);
}

// Room for `count` samples, refused past the scripts' bound when decoding for a script.
void reserveSamples(PcmData& pcm, size_t count) {
    rt::ScriptMemory::checkRoom(count * sizeof(int16_t));
    pcm.samples.reserve(count);
}

// Decodes the stream in memory.
std::optional<PcmData> decodeFrom(MemoryFile& memory) {
    OggVorbis_File file;
    if (OggDecoder::openMemory(memory, file) != 0) return std::nullopt;
    const StreamGuard guard{&file};
    // Opening a chained stream leaves libvorbisfile past its first link: it would be left out.
    if (ov_streams(&file) > 1 && ov_raw_seek(&file, 0) != 0) return std::nullopt;
    std::optional<PcmData> pcm = OggDecoder::formatOf(file);
    if (!pcm) return std::nullopt;
    if (const ogg_int64_t total = ov_pcm_total(&file, -1); total > 0) reserveSamples(*pcm, size_t(total) * size_t(pcm->channels));

    char chunk[16384];
    for (;;) {
        int link = 0;
        const long got = ov_read(&file, chunk, sizeof chunk, kBigEndian, 2, 1, &link);
        if (got == OV_HOLE) continue;  // a gap in the data: skip it and go on
        if (got <= 0) break;           // end of stream or an unrecoverable error
        const vorbis_info* now = ov_info(&file, link);
        if (!now || now->channels != pcm->channels || now->rate != pcm->sampleRate) break;
        const size_t count = size_t(got) / 2;
        const size_t old = pcm->samples.size();
        if (old + count > pcm->samples.capacity()) reserveSamples(*pcm, std::max(2 * pcm->samples.capacity(), old + count));
        pcm->samples.resize(old + count);
        std::memcpy(pcm->samples.data() + old, chunk, count * 2);
    }
    if (memory.stop.stop_requested()) return std::nullopt;
    return pcm;
}

}  // namespace

std::optional<PcmData> OggDecoder::decode(std::span<const uint8_t> bytes, const std::stop_token& stop) {
    MemoryFile memory{bytes, 0, stop};
    return decodeFrom(memory);
}

int OggDecoder::openMemory(MemoryFile& memory, OggVorbis_File& file) {
    return ov_open_callbacks(&memory, &file, nullptr, 0, {readMemory, seekMemory, nullptr, tellMemory});
}

std::optional<PcmData> OggDecoder::formatOf(OggVorbis_File& file) {
    const vorbis_info* info = ov_info(&file, -1);
    if (!info || info->channels < 1 || info->channels > 2 || info->rate <= 0) return std::nullopt;
    PcmData pcm;
    if (const vorbis_comment* tags = ov_comment(&file, -1))
        for (int i = 0; i < tags->comments; ++i) readTag(std::string_view(tags->user_comments[i], size_t(tags->comment_lengths[i])), pcm);
    pcm.channels = info->channels;
    pcm.sampleRate = int32_t(info->rate);
    return pcm;
}

bool OggDecoder::readHeaders(StreamBuffer& bytes, const HeaderHandler& onHeaders) {
    OggVorbis_File file;
    if (ov_open_callbacks(&bytes, &file, nullptr, 0, {readStream, nullptr, nullptr, nullptr}) != 0) return false;
    const StreamGuard guard{&file};
    const std::optional<PcmData> format = OggDecoder::formatOf(file);
    if (format) onHeaders(*format);
    return format.has_value();
}

}  // namespace platform
