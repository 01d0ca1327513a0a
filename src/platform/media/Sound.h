#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/events/EventDispatcher.h"
#include "platform/media/ID3Info.h"
#include "platform/media/PcmData.h"
#include "platform/media/SoundChannel.h"
#include "platform/media/SoundTransform.h"

namespace platform {

class AudioBuffer;
class SoundLoader;

// A sound decoded from WAV (8- or 16-bit integer PCM) or Ogg Vorbis, mono or stereo. Short sounds
// are held decoded in memory; long ones (music) are kept as stored, a WAV file on disk or Ogg
// Vorbis bytes in memory, and decoded as they play, whether loaded at once or streamed.
//
// Threads: fromFile and fromBytes decode on the calling thread and touch no OpenAL, so sounds
// can be loaded on worker threads and handed to the main thread. Everything else (play, close,
// dropping the last reference to a sound that has played) is for the main thread, where the
// first play makes the OpenAL buffer.
class Sound : public EventDispatcher {
    RT_CLASS(Sound);

public:
    // A sound without data: length 0, and play() gives no channel.
    Sound();
    ~Sound() override;

    // Null when the file cannot be read or is not a sound of a known kind, and when the errand
    // they decode for ends with its script (ScriptErrand::stop): its decoding stops between blocks.
    static rt::Ref<Sound> fromFile(const std::string& path);
    static rt::Ref<Sound> fromBytes(std::span<const uint8_t> bytes);
    // Decodes compressed sound data into a sound without data; false (and the sound unchanged)
    // when it has data already or the bytes are not a sound of a known kind.
    bool loadBytes(std::span<const uint8_t> bytes);

    // Streams a sound without data from `url`: a file path or a "file://" URL, read on a worker
    // thread, or an http or https URL, downloaded while a worker reads its headers; a long sound
    // is then decoded as it plays, in a bounded buffer, a short one decoded whole on the worker.
    // Returns at once; the events come on the main thread, in the frames (SoundMixer::update)
    // after what they tell: "progress" (ProgressEvent) as bytes arrive, "id3" once the stream's
    // headers name a title or an artist, then "complete" when the sound has taken the data. A
    // location that cannot be read, downloaded whole or decoded, another URL scheme, or a sound
    // that has data already dispatches "ioError" instead of "complete". Closing the sound stops
    // the stream without further events.
    void load(const std::string& url);
    // The title and artist of the stream, empty before its headers are read.
    rt::Ref<ID3Info> id3() const { return id3_; }

    // Whole milliseconds.
    double length() const;
    // The samples, shared with the channels playing them; null while the sound has no data.
    std::shared_ptr<const AudioBuffer> audioBuffer() const { return buffer_; }

    // Plays from `startTime` (milliseconds, kept within the sound), then `loops` times more
    // from the same start, with the transform's volume and pan (full volume, centre without
    // one). Null when the sound holds no data or the device refuses another channel.
    rt::Ref<SoundChannel> play(double startTime = 0, int32_t loops = 0, SoundTransform* transform = nullptr);

    // Drops the data and stops a stream; channels already playing finish with the data.
    void close();
    void destroy() override { close(); }

private:
    friend class SoundMixer;

    // Dispatches what the stream did since the last frame and, once it is done, takes its data;
    // false while it goes on.
    bool advanceLoad();

    std::shared_ptr<AudioBuffer> buffer_;
    rt::Ref<ID3Info> id3_ = rt::make<ID3Info>();
    std::unique_ptr<SoundLoader> loader_;
    uint64_t bytesLoaded_ = 0;  // as last reported by "progress"
};

}  // namespace platform
