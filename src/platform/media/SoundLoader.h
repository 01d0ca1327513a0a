#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/media/AudioBuffer.h"
#include "platform/media/StreamBuffer.h"

namespace rt {
class HttpStream;
}

namespace platform {

// Fetches a streamed sound off the main thread: a file (a path or a "file://" URL) is read on a
// worker; an http or https URL is downloaded by the runtime's HTTP client, a worker reading its
// headers while it arrives. A long sound is then kept as stored and decoded as it plays, a short
// one decoded whole (AudioBuffer). The main thread polls it (Sound, once per frame). Destroying it
// stops the download and waits for the workers.
class SoundLoader {
public:
    struct Progress {
        uint64_t bytesLoaded = 0;
        uint64_t bytesTotal = 0;  // 0 while unknown
        bool done = false;
    };
    struct Tags {
        std::string title, artist;
    };

    explicit SoundLoader(const std::string& url);
    ~SoundLoader();
    SoundLoader(const SoundLoader&) = delete;
    SoundLoader& operator=(const SoundLoader&) = delete;

    Progress progress() const;
    // The title and artist, once: as soon as the stream's headers are read, or at the end.
    std::optional<Tags> takeTags();
    // Once done: the sound, null when the location could not be read or decoded.
    std::shared_ptr<AudioBuffer> takeResult();

private:
    void readFile(const std::string& path);
    void readDownload();
    void finish(std::shared_ptr<AudioBuffer> sound);

    mutable std::mutex mutex_;
    Progress progress_;
    std::optional<Tags> tags_;
    bool tagsTaken_ = false;
    std::shared_ptr<AudioBuffer> result_;
    StreamBuffer bytes_;
    std::unique_ptr<rt::HttpStream> download_;
    std::thread decoder_;
};

}  // namespace platform
