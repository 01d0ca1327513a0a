/*
 * Opens a WAV file, finds its layout from the leading bytes, and then serves any range of frames
 * by reading just those bytes and converting them. Readers made by open() share the descriptor and
 * the layout but have their own byte buffer. Positioned reads leave the descriptor's file offset
 * alone, so one reader does not move another.
 */
#include "platform/media/WavReader.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace platform {

namespace {

// Bytes read from the start of a file to find its chunks: enough for the headers and the tags
// that usually come before the samples.
constexpr size_t kHeadBytes = 65536;

// Reads up to `size` bytes at `offset`, however many calls that takes; the count read.
size_t readAt(int fd, uint8_t* out, size_t size, uint64_t offset) {
    size_t done = 0;
    while (done < size) {
        const ssize_t got = ::pread(fd, out + done, size - done, off_t(offset + done));
        if (got < 0 && errno == EINTR) continue;
        // An error and the end of the file both end the loop, and the caller sees a short count.
        if (got <= 0) break;
        done += size_t(got);
    }
    return done;
}

}  // namespace

// Closes the file when the last reader sharing it is gone.
struct WavReader::Descriptor {
    int fd;
    explicit Descriptor(int f) : fd(f) {}
    ~Descriptor() { ::close(fd); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
};

WavReader::WavReader(std::shared_ptr<const Descriptor> file, const WavDecoder::Layout& layout)
    : PcmReader(layout.channels, layout.sampleRate, layout.frames), file_(std::move(file)), layout_(layout) {}

std::unique_ptr<WavReader> WavReader::openFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    // Owned from here on, so each early return below also closes the file.
    auto file = std::make_shared<const Descriptor>(fd);
    const off_t size = ::lseek(fd, 0, SEEK_END);
    if (size <= 0) return nullptr;
    std::vector<uint8_t> head(std::min(size_t(size), kHeadBytes));
    // Cut to what was really read, so that no unread zero bytes are taken for chunks.
    head.resize(readAt(fd, head.data(), head.size(), 0));
    const std::optional<WavDecoder::Layout> layout = WavDecoder::layout(head, uint64_t(size));
    if (!layout) return nullptr;
    return std::unique_ptr<WavReader>(new WavReader(std::move(file), *layout));
}

size_t WavReader::read(uint64_t first, std::span<int16_t> out) {
    if (first >= frames()) return 0;
    const size_t frameBytes = size_t(channels()) * size_t(layout_.bits / 8);
    // Counted in frames: room for 1000 samples of stereo is 500 frames, or fewer near the end.
    const size_t wanted = size_t(std::min<uint64_t>(out.size() / size_t(channels()), frames() - first));
    stored_.resize(wanted * frameBytes);
    // A short read is rounded down to whole frames, so half a frame is never converted.
    const size_t got = readAt(file_->fd, stored_.data(), stored_.size(), layout_.dataAt + first * frameBytes) / frameBytes;
    WavDecoder::convert(layout_, stored_.data(), got, out.data());
    return got;
}

std::unique_ptr<PcmReader> WavReader::open() const { return std::unique_ptr<WavReader>(new WavReader(file_, layout_)); }

}  // namespace platform
