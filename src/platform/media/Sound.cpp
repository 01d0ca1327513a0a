#include "platform/media/Sound.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/events/Event.h"
#include "platform/media/AudioBuffer.h"
#include "platform/media/OggDecoder.h"
#include "platform/media/SoundMixer.h"
#include "platform/media/WavDecoder.h"

namespace platform {

namespace {

std::optional<PcmData> decode(std::span<const uint8_t> bytes) {
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) return WavDecoder::decode(bytes);
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return OggDecoder::decode(bytes);
    return std::nullopt;
}

std::optional<std::vector<uint8_t>> readFile(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    const auto size = std::filesystem::file_size(path, error);
    if (error) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(size);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size))) return std::nullopt;
    return bytes;
}

// The file a stream URL names: a plain path, or the path of a "file://" URL; empty for any other
// scheme.
std::string streamPath(const std::string& url) {
    constexpr std::string_view kFile = "file://";
    if (url.starts_with(kFile)) return url.substr(kFile.size());
    if (url.find("://") != std::string::npos) return {};
    return url;
}

}  // namespace

Sound::Sound() = default;
Sound::~Sound() = default;

rt::Ref<Sound> Sound::fromFile(const std::string& path) {
    const auto bytes = readFile(path);
    return bytes ? fromBytes(*bytes) : nullptr;
}

rt::Ref<Sound> Sound::fromBytes(std::span<const uint8_t> bytes) {
    auto sound = rt::make<Sound>();
    return sound->loadBytes(bytes) ? sound : nullptr;
}

bool Sound::loadBytes(std::span<const uint8_t> bytes) {
    if (buffer_) return false;
    std::optional<PcmData> pcm = decode(bytes);
    if (!pcm) return false;
    buffer_ = std::make_shared<AudioBuffer>(std::move(*pcm));
    return true;
}

void Sound::load(const std::string& url) {
    const std::string path = buffer_ || loading_.valid() ? std::string() : streamPath(url);
    loading_ = std::async(std::launch::async, [path]() -> std::optional<PcmData> {
        if (path.empty()) return std::nullopt;
        const auto bytes = readFile(path);
        return bytes ? decode(*bytes) : std::nullopt;
    });
    SoundMixer::addLoading(rt::Ref<Sound>(this));
}

bool Sound::finishLoad() {
    if (!loading_.valid()) return true;
    if (loading_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    std::optional<PcmData> pcm = loading_.get();
    if (!pcm || buffer_) {
        dispatchEvent(rt::make<Event>("ioError"));
        return true;
    }
    id3_ = rt::make<ID3Info>(pcm->title, pcm->artist);
    buffer_ = std::make_shared<AudioBuffer>(std::move(*pcm));
    if (!id3_->songName.empty() || !id3_->artist.empty()) dispatchEvent(rt::make<Event>("id3"));
    dispatchEvent(rt::make<Event>(Event::COMPLETE));
    return true;
}

double Sound::length() const { return buffer_ ? buffer_->lengthMs() : 0.0; }

rt::Ref<SoundChannel> Sound::play(double startTime, int32_t loops, SoundTransform* transform) {
    if (!buffer_) return nullptr;
    auto channel = rt::make<SoundChannel>(buffer_, loops, transform);
    if (!channel->begin(startTime)) return nullptr;
    SoundMixer::add(channel);
    return channel;
}

void Sound::close() { buffer_.reset(); }


RT_REFLECT(Sound, "openfl.media.Sound", EventDispatcher) {
    r.construct([](rt::Args) { return rt::make<Sound>(); });
    r.staticMethod("fromFile", &Sound::fromFile);
    r.property("length", &Sound::length);
    r.property("id3", &Sound::id3);
    r.method("load", &Sound::load);
    r.method("play", &Sound::play, {0.0, 0, rt::Value()});
    r.method("close", &Sound::close);
}

}  // namespace platform
