/*
 * Decodes Ogg Vorbis piece by piece, from a requested frame, out of bytes that readers share.
 * openBytes hands out a reader only after checking the stream's links, format and length; read
 * then seeks if it must and decodes until the request is met or the data ends. Each reader has its
 * own State and so its own position, which lets open() give one that reads elsewhere meanwhile.
 */
#include "platform/media/OggReader.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>

#include "platform/media/OggDecoder.h"

namespace platform {

namespace {

constexpr int kBigEndian = std::endian::native == std::endian::big ? 1 : 0;

}  // namespace

// The shared bytes, the read position in them and libvorbisfile's decoder over them.
struct OggReader::State {
    std::shared_ptr<const std::vector<uint8_t>> bytes;
    OggDecoder::MemoryFile memory;
    OggVorbis_File file{};
    bool opened = false;
    uint64_t next = 0;  // the frame the decoder gives next

    // memory is a view of the vector that bytes owns, so bytes has to stay declared before it.
    explicit State(std::shared_ptr<const std::vector<uint8_t>> shared) : bytes(std::move(shared)), memory{*bytes} {
        opened = OggDecoder::openMemory(memory, file) == 0;
    }
    ~State() {
        // Runs before the members are destroyed, while the data the decoder points to still
        // exists.
        if (opened) ov_clear(&file);
    }
    // The decoder holds a pointer to memory in this very object, so a copy would read through the
    // original's.
    State(const State&) = delete;
    State& operator=(const State&) = delete;
};

OggReader::OggReader(std::unique_ptr<State> state, int32_t channels, int32_t sampleRate, uint64_t frames)
    : PcmReader(channels, sampleRate, frames), state_(std::move(state)) {}

OggReader::~OggReader() = default;

std::unique_ptr<OggReader> OggReader::openBytes(std::shared_ptr<const std::vector<uint8_t>> bytes) {
    auto state = std::make_unique<State>(std::move(bytes));
    if (!state->opened || ov_streams(&state->file) != 1) return nullptr;
    std::optional<PcmData> format = OggDecoder::formatOf(state->file);
    if (!format) return nullptr;
    const ogg_int64_t total = ov_pcm_total(&state->file, -1);
    if (total <= 0) return nullptr;
    auto reader = std::unique_ptr<OggReader>(new OggReader(std::move(state), format->channels, format->sampleRate, uint64_t(total)));
    reader->title = std::move(format->title);
    reader->artist = std::move(format->artist);
    return reader;
}

size_t OggReader::read(uint64_t first, std::span<int16_t> out) {
    if (first >= frames()) return 0;
    State& s = *state_;
    // Reading on from where the last read stopped skips the seek.
    if (first != s.next) {
        if (ov_pcm_seek(&s.file, ogg_int64_t(first)) != 0) return 0;
        s.next = first;
    }
    const size_t stride = size_t(channels());
    const size_t wanted = size_t(std::min<uint64_t>(out.size() / stride, frames() - first));
    size_t done = 0;
    while (done < wanted) {
        int link = 0;
        // ov_read counts bytes: 4096 of them in stereo are 4096 / 2 / 2 = 1024 frames. The cap
        // keeps the request within int.
        const long got = ov_read(&s.file, reinterpret_cast<char*>(out.data() + done * stride),
                                 int(std::min<size_t>((wanted - done) * stride * 2, 1 << 20)), kBigEndian, 2, 1, &link);
        if (got == OV_HOLE) continue;  // a gap in the data: skip it and go on, as a whole decode does
        if (got <= 0) break;
        done += size_t(got) / 2 / stride;
    }
    s.next += done;
    return done;
}

std::unique_ptr<PcmReader> OggReader::open() const { return openBytes(state_->bytes); }

}  // namespace platform
