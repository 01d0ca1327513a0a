#include "platform/media/SoundLoader.h"

#include <filesystem>
#include <system_error>
#include <unordered_set>

#include "platform/media/OggDecoder.h"
#include "runtime/HttpStream.h"
#include "runtime/HttpTransfer.h"
#include "runtime/ScriptDoor.h"
#include "runtime/ScriptErrand.h"
#include "runtime/ThreadsAtExit.h"

namespace platform {

namespace {

constexpr std::string_view kFileScheme = "file://";

// The file a URL names: a plain path, or the path of a "file://" URL; empty for other schemes.
std::string filePath(const std::string& url) {
    if (url.starts_with(kFileScheme)) return url.substr(kFileScheme.size());
    if (url.find("://") != std::string::npos) return {};
    return url;
}

// The loaders whose workers may still run. The process's exit stops and waits for them, so that
// no decoder runs while the process takes itself down, whatever still holds its loader then.
struct Running {
    std::mutex mutex;
    std::unordered_set<SoundLoader*> loaders;
};

// Never destroyed: the exit's stop reads it while statics are being destroyed.
Running& running() {
    static Running* made = [] {
        auto* made = new Running;
        rt::ThreadsAtExit::add([made] {
            const std::lock_guard lock(made->mutex);
            for (SoundLoader* loader : made->loaders) loader->stopWorkers();
        });
        return made;
    }();
    return *made;
}

}  // namespace

// Stops the download and the decoding as the script that asked for the load ends, and gives its
// share of the threads back then: nothing the script set going goes on for it.
struct SoundLoader::Ending final : rt::ScriptHost::Ending {
    std::mutex mutex;
    SoundLoader* loader = nullptr;

    void scriptEnded() noexcept override {
        const std::lock_guard lock(mutex);
        if (!loader) return;
        loader->stop_.request_stop();
        if (loader->download_) loader->download_->cancel();
        loader->bytes_.abandon();
        loader->downloading_.giveBack();
        loader->decoding_.giveBack();
    }
    void detach() noexcept {
        const std::lock_guard lock(mutex);
        loader = nullptr;
    }
};

SoundLoader::SoundLoader(const std::string& url, rt::ScriptHost::Life forScript) : forScript_(std::move(forScript)) {
    {
        const std::lock_guard lock(running().mutex);
        running().loaders.insert(this);
    }
    // What starting raises (past the scripts' bound, say) must not leave a worker running on a
    // loader that is not made: it is stopped and joined before the error goes on.
    const auto undo = [this] {
        {
            const std::lock_guard lock(running().mutex);
            running().loaders.erase(this);
        }
        stopWorkers();
    };
    try {
        start(url);
        if (rt::ScriptHost* host = forScript_ ? *forScript_ : nullptr; host && decoder_.joinable()) {
            ending_ = std::make_shared<Ending>();
            ending_->loader = this;
            host->endsWithIt(ending_);
        }
    } catch (const std::system_error&) {
        undo();
        throw rt::Error(rt::Value("The sound's loading threads could not start"));
    } catch (...) {
        undo();
        throw;
    }
}

void SoundLoader::start(const std::string& url) {
    if (const std::string path = filePath(url); !path.empty()) {
        decoding_.take(rt::ScriptStarts::threads);
        decoder_ = std::thread([this, path] {
            rt::ThreadsAtExit::name("sound");
            readFile(path);
            decoding_.giveBack();
        });
        return;
    }
    if (!rt::HttpTransfer::refusal(url).empty()) {
        finish(nullptr);
        return;
    }
    downloading_.take(rt::ScriptStarts::threads);
    decoding_.take(rt::ScriptStarts::threads);
    download_ = std::make_unique<rt::HttpStream>(
        url,
        [this](std::span<const uint8_t> bytes, uint64_t expected) {
            // A piece past the scripts' bound ends the download (the stream stops at what its
            // handler raises); the sound fails with the bound's error.
            if (std::optional<rt::Error> refused = rt::ScriptDoor::attempt([&] { bytes_.append(bytes); })) {
                {
                    const std::lock_guard lock(mutex_);
                    downloadFailure_ = *refused;
                }
                throw *refused;
            }
            const std::lock_guard lock(mutex_);
            progress_.bytesLoaded += bytes.size();
            progress_.bytesTotal = expected;
        },
        [this](const rt::HttpResponse& result) {
            bytes_.end(result.ok());
            downloading_.giveBack();
        });
    decoder_ = std::thread([this] {
        rt::ThreadsAtExit::name("sound");
        readDownload();
        decoding_.giveBack();
    });
}

SoundLoader::~SoundLoader() {
    {
        const std::lock_guard lock(running().mutex);
        running().loaders.erase(this);
    }
    stopWorkers();
}

void SoundLoader::stopWorkers() {
    if (ending_) ending_->detach();
    stop_.request_stop();
    download_.reset();
    bytes_.abandon();
    if (decoder_.joinable()) decoder_.join();
    // Those of workers that never started.
    downloading_.giveBack();
    decoding_.giveBack();
}

// Both run on the loader's own thread: one that raises (a sound too large for memory, or past the
// scripts' bound) ends as a sound that failed to load, never leaving the thread.
template <class F>
void SoundLoader::load(F&& read) {
    std::shared_ptr<AudioBuffer> sound;
    std::optional<rt::Error> failure = rt::ScriptDoor::attempt([&] {
        const rt::ScriptErrand errand(forScript_, stop_.get_token());
        sound = read();
        // What a stop found already made is not kept either; it goes while still charged.
        if (stop_.stop_requested()) sound = nullptr;
    });
    if (!failure && !sound) {
        const std::lock_guard lock(mutex_);
        failure = std::move(downloadFailure_);
    }
    finish(failure ? nullptr : std::move(sound), std::move(failure));
}

void SoundLoader::readFile(const std::string& path) {
    load([&] {
        std::shared_ptr<AudioBuffer> sound = AudioBuffer::ofFile(path, stop_.get_token());
        std::error_code ignored;
        const std::lock_guard lock(mutex_);
        if (sound) progress_.bytesLoaded = progress_.bytesTotal = std::filesystem::file_size(path, ignored);
        return sound;
    });
}

void SoundLoader::readDownload() {
    load([&] {
        if (bytes_.startsWith("OggS"))
            OggDecoder::readHeaders(bytes_, [this](const PcmData& header) {
                const std::lock_guard lock(mutex_);
                tags_ = Tags{header.title, header.artist};
            });
        // Only a stream that arrived whole counts: a cut one would end early.
        return bytes_.waitForEnd() ? AudioBuffer::ofBytes(bytes_.all(), stop_.get_token()) : nullptr;
    });
}

void SoundLoader::finish(std::shared_ptr<AudioBuffer> sound, std::optional<rt::Error> failure) {
    const std::lock_guard lock(mutex_);
    if (!tags_ && sound) tags_ = Tags{sound->pcm().title, sound->pcm().artist};
    result_ = std::move(sound);
    failure_ = std::move(failure);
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

std::optional<rt::Error> SoundLoader::takeFailure() {
    const std::lock_guard lock(mutex_);
    return std::move(failure_);
}

std::shared_ptr<AudioBuffer> SoundLoader::takeResult() {
    const std::lock_guard lock(mutex_);
    return std::move(result_);
}

}  // namespace platform
