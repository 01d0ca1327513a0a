/*
 * Ties a sound's data to the stream that may be fetching it and to the channels that play it. Data
 * arrives either at once through the loaders that decode on the calling thread, or by a background
 * load that is polled until it is done and then hands its result over. The buffer is shared: a
 * channel gets its own reference, so dropping the sound's does not cut playback short. Events are
 * dispatched in the middle of polling, and a listener may close the sound there, so the stream is
 * looked at again after them.
 */
#include "platform/media/Sound.h"

#include "platform/events/Event.h"
#include "platform/events/ProgressEvent.h"
#include "platform/media/AudioBuffer.h"
#include "platform/media/SoundLoader.h"
#include "platform/media/SoundMixer.h"
#include "runtime/ScriptErrand.h"

namespace platform {

Sound::Sound() = default;
Sound::~Sound() = default;

rt::Ref<Sound> Sound::fromFile(const std::string& path) {
    std::shared_ptr<AudioBuffer> buffer = AudioBuffer::ofFile(path, rt::ScriptErrand::stop());
    if (!buffer) return nullptr;
    auto sound = rt::make<Sound>();
    sound->buffer_ = std::move(buffer);
    return sound;
}

rt::Ref<Sound> Sound::fromBytes(std::span<const uint8_t> bytes) {
    auto sound = rt::make<Sound>();
    return sound->loadBytes(bytes) ? sound : nullptr;
}

bool Sound::loadBytes(std::span<const uint8_t> bytes) {
    if (buffer_) return false;
    buffer_ = AudioBuffer::ofBytes(bytes, rt::ScriptErrand::stop());
    return buffer_ != nullptr;
}

void Sound::load(const std::string& url) {
    // A sound with data refuses: a loader of no location reports the failure.
    loader_ = std::make_unique<SoundLoader>(buffer_ ? std::string() : url, rt::ScriptErrand::current());
    bytesLoaded_ = 0;
    SoundMixer::addLoading(rt::Ref<Sound>(this));
}

// The progress is one snapshot, taken before the tags and the result. The loader sets those
// together with `done` under a single lock, so a snapshot that says done guarantees both can be
// taken below.
bool Sound::advanceLoad() {
    if (!loader_) return true;
    const SoundLoader::Progress progress = loader_->progress();
    // Only a changed count is told: a file of 5000 bytes goes from 0 to 5000 in one step and gives
    // one event.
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
    std::shared_ptr<AudioBuffer> loaded = loader_->takeResult();
    // Reported before the reset, as forScript() refers into the loader.
    if (std::optional<rt::Error> failure = loader_->takeFailure()) rt::ScriptErrand::report(loader_->forScript(), *failure);
    loader_.reset();
    // `buffer_` can have been filled by loadBytes while the stream ran; the data already there is
    // kept.
    if (!loaded || buffer_) {
        dispatchEvent(rt::make<Event>("ioError"));
        return true;
    }
    buffer_ = std::move(loaded);
    dispatchEvent(rt::make<Event>(Event::COMPLETE));
    return true;
}

double Sound::length() const { return buffer_ ? buffer_->lengthMs() : 0.0; }

rt::Ref<SoundChannel> Sound::play(double startTime, int32_t loops, SoundTransform* transform) {
    if (!buffer_) return nullptr;
    auto channel = rt::make<SoundChannel>(buffer_, loops, transform);
    // A channel that cannot begin is dropped here and never reaches the mixer.
    if (!channel->begin(startTime)) return nullptr;
    SoundMixer::add(channel);
    return channel;
}

void Sound::close() {
    loader_.reset();
    buffer_.reset();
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
