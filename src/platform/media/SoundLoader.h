#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

#include "platform/media/AudioBuffer.h"
#include "platform/media/StreamBuffer.h"
#include "runtime/Error.h"
#include "runtime/ScriptHost.h"
#include "runtime/ScriptStarts.h"

namespace rt {
class HttpStream;
}

namespace platform {

// Fetches a streamed sound off the main thread: a file (a path or a "file://" URL) is read on a
// worker; an http or https URL is downloaded by the runtime's HTTP client, a worker reading its
// headers while it arrives. A long sound is then kept as stored and decoded as it plays, a short
// one decoded whole (AudioBuffer). The main thread polls it (Sound, once per frame). Destroying it
// stops the download and the decoding and waits for the workers, and so does the process's exit
// for loaders still held then.
//
// A load a script asked for is that script's errand (ScriptErrand): what it takes, on the loader's
// thread and the download's, is charged to the scripts' memory and refused past the bound, the
// sound then failing to load with the error. Its threads count against the scripts' bound on
// threads (ScriptStarts) until their work ends or the script does. As the script ends, its
// download and its decoding stop (the decoder within a block, letting go of what it decoded), and
// the load gives no sound.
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

    // `forScript`: the script that asked for the load, if any.
    SoundLoader(const std::string& url, rt::ScriptHost::Life forScript);
    ~SoundLoader();
    SoundLoader(const SoundLoader&) = delete;
    SoundLoader& operator=(const SoundLoader&) = delete;

    Progress progress() const;
    // The title and artist, once: as soon as the stream's headers are read, or at the end.
    std::optional<Tags> takeTags();
    // Once done: the sound, null when the location could not be read or decoded.
    std::shared_ptr<AudioBuffer> takeResult();
    // Once done without a sound: the script's error that refused it, if one did.
    std::optional<rt::Error> takeFailure();
    const rt::ScriptHost::Life& forScript() const noexcept { return forScript_; }
    // Stops the download and waits for the workers; the loader then only answers what it has.
    void stopWorkers();

private:
    struct Ending;
    // Sets the workers going for `url`.
    void start(const std::string& url);
    void readFile(const std::string& path);
    void readDownload();
    void finish(std::shared_ptr<AudioBuffer> sound, std::optional<rt::Error> failure = std::nullopt);
    // Runs `read` for the script that asked, catching what it raises as the load's failure.
    template <class F>
    void load(F&& read);

    mutable std::mutex mutex_;
    Progress progress_;
    std::optional<Tags> tags_;
    bool tagsTaken_ = false;
    std::shared_ptr<AudioBuffer> result_;
    std::optional<rt::Error> failure_;
    // What refused a piece of the download (the scripts' bound), which ended it.
    std::optional<rt::Error> downloadFailure_;
    const rt::ScriptHost::Life forScript_;
    // Each worker's share of the scripts' threads, given back as its work ends or the script does.
    rt::ScriptStarts::Share downloading_, decoding_;
    // Requested as the loader is destroyed or the script ends: the decoding stops.
    std::stop_source stop_;
    std::shared_ptr<Ending> ending_;
    StreamBuffer bytes_;
    std::unique_ptr<rt::HttpStream> download_;
    std::thread decoder_;
};

}  // namespace platform
