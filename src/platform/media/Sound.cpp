#include "platform/media/Sound.h"

#include "platform/events/Event.h"
#include "platform/events/ProgressEvent.h"
#include "platform/media/AudioBuffer.h"
#include "platform/media/SoundDecoder.h"
#include "platform/media/SoundLoader.h"
#include "platform/media/SoundMixer.h"

namespace platform {

namespace {

// Sounds whose decoded samples would take more bytes than this (about 24 seconds of CD-quality
// stereo: music, not effects) are kept as stored and streamed as they play.
constexpr uint64_t kWholeBytes = 4 << 20;

// The reader of a sound that is to be streamed; null for one to decode whole.
std::unique_ptr<PcmReader> streamed(std::unique_ptr<PcmReader> reader) {
    if (!reader || reader->frames() * uint64_t(reader->channels()) * sizeof(int16_t) <= kWholeBytes) return nullptr;
    return reader;
}

}  // namespace

Sound::Sound() = default;
Sound::~Sound() = default;

rt::Ref<Sound> Sound::fromFile(const std::string& path) {
    auto sound = rt::make<Sound>();
    if (std::unique_ptr<PcmReader> reader = streamed(SoundDecoder::openFile(path))) {
        sound->buffer_ = std::make_shared<AudioBuffer>(std::move(reader));
        return sound;
    }
    std::optional<PcmData> pcm = SoundDecoder::decodeFile(path);
    if (!pcm) return nullptr;
    sound->buffer_ = std::make_shared<AudioBuffer>(std::move(*pcm));
    return sound;
}

rt::Ref<Sound> Sound::fromBytes(std::span<const uint8_t> bytes) {
    auto sound = rt::make<Sound>();
    return sound->loadBytes(bytes) ? sound : nullptr;
}

bool Sound::loadBytes(std::span<const uint8_t> bytes) {
    if (buffer_) return false;
    if (std::unique_ptr<PcmReader> reader = streamed(SoundDecoder::openBytes(bytes))) {
        buffer_ = std::make_shared<AudioBuffer>(std::move(reader));
        return true;
    }
    std::optional<PcmData> pcm = SoundDecoder::decode(bytes);
    if (!pcm) return false;
    charge_.set(pcm->samples.capacity() * sizeof(int16_t));
    buffer_ = std::make_shared<AudioBuffer>(std::move(*pcm));
    return true;
}

void Sound::load(const std::string& url) {
    // A sound with data refuses: a loader of no location reports the failure.
    loader_ = std::make_unique<SoundLoader>(buffer_ ? std::string() : url);
    bytesLoaded_ = 0;
    SoundMixer::addLoading(rt::Ref<Sound>(this));
}

bool Sound::advanceLoad() {
    if (!loader_) return true;
    const SoundLoader::Progress progress = loader_->progress();
    if (progress.bytesLoaded != bytesLoaded_) {
        bytesLoaded_ = progress.bytesLoaded;
        dispatchEvent(rt::make<ProgressEvent>(ProgressEvent::PROGRESS, false, false, double(progress.bytesLoaded),
                                              double(progress.bytesTotal)));
        if (!loader_) return true;  // a listener closed the sound
    }
    if (std::optional<SoundLoader::Tags> tags = loader_->takeTags()) {
        id3_ = rt::make<ID3Info>(std::move(tags->title), std::move(tags->artist));
        if (!id3_->songName.empty() || !id3_->artist.empty()) dispatchEvent(rt::make<Event>("id3"));
        if (!loader_) return true;
    }
    if (!progress.done) return false;
    std::optional<PcmData> pcm = loader_->takeResult();
    loader_.reset();
    if (!pcm || buffer_) {
        dispatchEvent(rt::make<Event>("ioError"));
        return true;
    }
    buffer_ = std::make_shared<AudioBuffer>(std::move(*pcm));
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

void Sound::close() {
    loader_.reset();
    buffer_.reset();
    charge_.set(0);
}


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
