#pragma once

#include <cstdint>
#include <future>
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

// A sound held in memory, decoded from WAV (8- or 16-bit integer PCM) or Ogg Vorbis, mono or
// stereo.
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

    // Null when the file cannot be read or is not a sound of a known kind.
    static rt::Ref<Sound> fromFile(const std::string& path);
    static rt::Ref<Sound> fromBytes(std::span<const uint8_t> bytes);
    // Decodes compressed sound data into a sound without data; false (and the sound unchanged)
    // when it has data already or the bytes are not a sound of a known kind.
    bool loadBytes(std::span<const uint8_t> bytes);

    // Streams a sound without data from `url`, a file path or a "file://" URL: the file is
    // read and decoded on a worker thread, and the frame after it is done (SoundMixer::update)
    // the sound takes the data and dispatches "id3" when the file names a title or an artist,
    // then "complete"; a file that cannot be read or decoded, another URL scheme, or a sound
    // that has data already dispatches "ioError" instead. Returns at once.
    void load(const std::string& url);
    // The title and artist of the loaded file, empty before "complete".
    rt::Ref<ID3Info> id3() const { return id3_; }

    // Whole milliseconds.
    double length() const;

    // Plays from `startTime` (milliseconds, kept within the sound), then `loops` times more
    // from the same start, with the transform's volume and pan (full volume, centre without
    // one). Null when the sound holds no data or the device refuses another channel.
    rt::Ref<SoundChannel> play(double startTime = 0, int32_t loops = 0, SoundTransform* transform = nullptr);

    // Drops the data; channels already playing finish with it.
    void close();
    void destroy() override { close(); }

private:
    friend class SoundMixer;

    // Takes a finished stream's data and dispatches its events; false while it is still decoding.
    bool finishLoad();

    std::shared_ptr<AudioBuffer> buffer_;
    rt::Ref<ID3Info> id3_ = rt::make<ID3Info>();
    std::future<std::optional<PcmData>> loading_;
};

}  // namespace platform
