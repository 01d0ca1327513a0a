#include "platform/media/Sound.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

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

}  // namespace

Sound::Sound() = default;
Sound::~Sound() = default;

rt::Ref<Sound> Sound::fromFile(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return nullptr;
    const auto size = std::filesystem::file_size(path, error);
    if (error) return nullptr;
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(size);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size))) return nullptr;
    return fromBytes(bytes);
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
    r.method("play", &Sound::play, {0.0, 0, rt::Value()});
    r.method("close", &Sound::close);
}

}  // namespace platform
