#include "platform/media/SoundLoader.h"

#include <filesystem>

#include "platform/media/SoundDecoder.h"
#include "runtime/HttpStream.h"
#include "runtime/HttpTransfer.h"

namespace platform {

namespace {

constexpr std::string_view kFileScheme = "file://";

// The file a URL names: a plain path, or the path of a "file://" URL; empty for other schemes.
std::string filePath(const std::string& url) {
    if (url.starts_with(kFileScheme)) return url.substr(kFileScheme.size());
    if (url.find("://") != std::string::npos) return {};
    return url;
}

}  // namespace

SoundLoader::SoundLoader(const std::string& url) {
    if (const std::string path = filePath(url); !path.empty()) {
        decoder_ = std::thread([this, path] { decodeFile(path); });
        return;
    }
    if (!rt::HttpTransfer::refusal(url).empty()) {
        finish(std::nullopt);
        return;
    }
    decoder_ = std::thread([this] { decodeDownload(); });
    download_ = std::make_unique<rt::HttpStream>(
        url,
        [this](std::span<const uint8_t> bytes, uint64_t expected) {
            bytes_.append(bytes);
            const std::lock_guard lock(mutex_);
            progress_.bytesLoaded += bytes.size();
            progress_.bytesTotal = expected;
        },
        [this](const rt::HttpResponse& result) { bytes_.end(result.ok()); });
}

SoundLoader::~SoundLoader() {
    download_.reset();
    bytes_.abandon();
    if (decoder_.joinable()) decoder_.join();
}

// Both decodings run on the loader's own thread: one that raises (a sound too large for memory)
// ends as a sound that failed to load, never leaving the thread.
void SoundLoader::decodeFile(const std::string& path) {
    std::optional<PcmData> pcm;
    try {
        pcm = SoundDecoder::decodeFile(path);
    } catch (...) {
        return finish(std::nullopt);
    }
    if (pcm) {
        std::error_code ignored;
        const std::lock_guard lock(mutex_);
        progress_.bytesLoaded = progress_.bytesTotal = std::filesystem::file_size(path, ignored);
    }
    finish(std::move(pcm));
}

void SoundLoader::decodeDownload() {
    std::optional<PcmData> pcm;
    try {
        pcm = SoundDecoder::decode(bytes_, [this](const PcmData& header) {
            const std::lock_guard lock(mutex_);
            tags_ = Tags{header.title, header.artist};
        });
    } catch (...) {
        pcm.reset();
    }
    finish(std::move(pcm));
}

void SoundLoader::finish(std::optional<PcmData> pcm) {
    const std::lock_guard lock(mutex_);
    if (pcm && !tags_) tags_ = Tags{pcm->title, pcm->artist};
    result_ = std::move(pcm);
    progress_.done = true;
}

SoundLoader::Progress SoundLoader::progress() const {
    const std::lock_guard lock(mutex_);
    return progress_;
}

std::optional<SoundLoader::Tags> SoundLoader::takeTags() {
    const std::lock_guard lock(mutex_);
    if (!tags_ || tagsTaken_) return std::nullopt;
    tagsTaken_ = true;
    return std::move(tags_);
}

std::optional<PcmData> SoundLoader::takeResult() {
    const std::lock_guard lock(mutex_);
    return std::move(result_);
}

}  // namespace platform
