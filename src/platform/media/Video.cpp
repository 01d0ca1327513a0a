#include "platform/media/Video.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "platform/media/VideoLibrary.h"
#include "platform/media/VideoSound.h"
#include "platform/media/VlcApi.h"

namespace platform {

// What libVLC's threads share with the main thread: the player, its pictures and its events.
struct Video::Playback {
    libvlc_media_player_t* player = nullptr;
    VideoSound sound;
    std::mutex mutex;
    // The picture being decoded (libVLC's thread only) and the newest whole one.
    std::vector<uint32_t> decoding, ready;
    unsigned width = 0, height = 0;
    bool formatPending = false, frameReady = false;
    // Main thread: the picture size of this media has been announced (onFormatSetup).
    bool announced = false;
    std::atomic<bool> ended{false};
};

namespace {

// Pictures larger than this are refused, rather than allocated for a damaged file's header.
constexpr uint64_t kMaxPixels = uint64_t(8192) * 8192;

constexpr libvlc_event_e kEndEvents[] = {libvlc_MediaPlayerEndReached, libvlc_MediaPlayerEncounteredError};

// Live videos, walked by update(); a video destroyed during the walk leaves a null behind.
struct Registry {
    std::vector<Video*> videos;
    int walking = 0;
};

// Never destroyed: a video may go at the process's exit, after statics made later are gone (the
// saves' last write gives back what scripts changed, and with it videos they held).
Registry& registry() {
    static auto* made = new Registry;
    return *made;
}

unsigned setupFormat(void** opaque, char* chroma, unsigned* width, unsigned* height, unsigned* pitches,
                     unsigned* lines) {
    auto* playback = static_cast<Video::Playback*>(*opaque);
    // libVLC offers its padded decoding size; the picture's own size keeps it unstretched.
    unsigned w = 0, h = 0;
    if (VlcApi::get().video_get_size(playback->player, 0, &w, &h) == 0 && w > 0 && h > 0) {
        *width = w;
        *height = h;
    }
    if (*width == 0 || *height == 0 || uint64_t(*width) * *height > kMaxPixels) return 0;
    std::memcpy(chroma, "RV32", 4);
    pitches[0] = *width * 4;
    lines[0] = *height;
    const std::lock_guard lock(playback->mutex);
    playback->decoding.assign(size_t(*width) * *height, 0);
    playback->ready.assign(size_t(*width) * *height, 0);
    playback->width = *width;
    playback->height = *height;
    playback->formatPending = true;
    playback->frameReady = false;
    return 1;
}

void* lockPicture(void* opaque, void** planes) {
    planes[0] = static_cast<Video::Playback*>(opaque)->decoding.data();
    return nullptr;
}

void showPicture(void* opaque, void*) {
    auto* playback = static_cast<Video::Playback*>(opaque);
    const std::lock_guard lock(playback->mutex);
    playback->decoding.swap(playback->ready);
    playback->frameReady = true;
}

void onEnd(const libvlc_event_t*, void* opaque) { static_cast<Video::Playback*>(opaque)->ended = true; }

}  // namespace

Video::Video(bool smoothing) : Bitmap(nullptr, smoothing) { registry().videos.push_back(this); }

Video::~Video() {
    release();
    Registry& r = registry();
    const auto it = std::find(r.videos.begin(), r.videos.end(), this);
    if (it == r.videos.end()) return;
    if (r.walking > 0) *it = nullptr;
    else r.videos.erase(it);
}

bool Video::load(const std::string& location, const std::vector<std::string>& options) {
    release();
    failedPlay_ = false;
    libvlc_instance_t* library = VideoLibrary::instance();
    const bool url = location.find("://") != std::string::npos;
    std::error_code error;
    if (!library || (!url && !std::filesystem::is_regular_file(location, error))) return false;
    const VlcApi& vlc = VlcApi::get();
    // Made before any of libVLC's objects, which its refusal (past the scripts' memory bound)
    // would leave behind.
    auto playback = std::make_unique<Playback>();
    libvlc_media_t* media =
        url ? vlc.media_new_location(library, location.c_str()) : vlc.media_new_path(library, location.c_str());
    if (!media) return false;
    for (const std::string& option : options) vlc.media_add_option(media, option.c_str());
    playback->player = vlc.media_player_new_from_media(media);
    vlc.media_release(media);
    if (!playback->player) return false;
    libvlc_media_player_t* player = playback->player;
    vlc.video_set_format_callbacks(player, setupFormat, nullptr);
    vlc.video_set_callbacks(player, lockPicture, nullptr, showPicture, playback.get());
    playback->sound.attach(player);
    playback->sound.setVolume(volume_);
    libvlc_event_manager_t* events = vlc.media_player_event_manager(player);
    for (libvlc_event_e type : kEndEvents) vlc.event_attach(events, type, onEnd, playback.get());
    vlc.media_player_set_rate(player, float(rate_));
    playback_ = std::move(playback);
    return true;
}

bool Video::play() {
    if (!playback_) {
        failedPlay_ = true;
        return false;
    }
    libvlc_media_player_t* player = playback_->player;
    const libvlc_state_t state = VlcApi::get().media_player_get_state(player);
    if (state == libvlc_Ended || state == libvlc_Error) stop();
    playback_->ended = false;
    playback_->sound.attach(player);
    if (VlcApi::get().media_player_play(player) == 0) return true;
    failedPlay_ = true;
    return false;
}

void Video::stop() {
    if (!playback_) return;
    playback_->sound.interrupt();
    VlcApi::get().media_player_stop(playback_->player);
}

void Video::pause() {
    if (playback_) VlcApi::get().media_player_set_pause(playback_->player, 1);
}

void Video::resume() {
    if (playback_) VlcApi::get().media_player_set_pause(playback_->player, 0);
}

bool Video::isPlaying() const { return playback_ && VlcApi::get().media_player_is_playing(playback_->player) != 0; }

double Video::setRate(double rate) {
    rate_ = rate;
    if (playback_) VlcApi::get().media_player_set_rate(playback_->player, float(rate));
    return rate_;
}

double Video::setVolume(double volume) {
    volume_ = volume;
    if (playback_) playback_->sound.setVolume(volume);
    return volume_;
}

void Video::dispose() {
    release();
    failedPlay_ = false;
    bitmapData = nullptr;
}

void Video::release() {
    if (!playback_) return;
    stop();
    const VlcApi& vlc = VlcApi::get();
    libvlc_event_manager_t* events = vlc.media_player_event_manager(playback_->player);
    for (libvlc_event_e type : kEndEvents) vlc.event_detach(events, type, onEnd, playback_.get());
    vlc.media_player_release(playback_->player);
    playback_.reset();
}

void Video::update() {
    Registry& r = registry();
    ++r.walking;
    for (size_t i = 0; i < r.videos.size(); ++i)
        if (Video* video = r.videos[i]) {
            const rt::Ref<Video> keep(video);
            video->refresh();
        }
    if (--r.walking == 0) std::erase(r.videos, nullptr);
}

void Video::refresh() {
    bool formatChanged = false;
    if (Playback* playback = playback_.get()) {
        {
            const std::lock_guard lock(playback->mutex);
            // libVLC sets its output up again now and then; only a new media or a new size is
            // announced.
            const int width = int(playback->width), height = int(playback->height);
            if (playback->formatPending &&
                (!playback->announced || bitmapData->width() != width || bitmapData->height() != height)) {
                bitmapData = rt::make<BitmapData>(width, height, false, 0xFF000000);
                playback->announced = formatChanged = true;
            }
            playback->formatPending = false;
            if (playback->frameReady && bitmapData) {
                playback->frameReady = false;
                bitmapData->setOpaquePixels(playback->ready);
            }
        }
        playback->sound.update();
    }
    if (formatChanged) onFormatSetup->dispatch();
    // The listeners may have disposed of the video or loaded another.
    const bool ended = failedPlay_ || (playback_ && playback_->ended.exchange(false));
    if (!ended) return;
    failedPlay_ = false;
    onEndReached->dispatch();
}

RT_REFLECT(Video, "platform.media.Video", Bitmap) {
    r.construct([](rt::Args a) { return rt::make<Video>(a.flag(0, true)); });
    r.field("onEndReached", &Video::onEndReached);
    r.field("onFormatSetup", &Video::onFormatSetup);
    r.method("load", &Video::load, {rt::Value()});
    r.method("play", &Video::play);
    r.method("stop", &Video::stop);
    r.method("pause", &Video::pause);
    r.method("resume", &Video::resume);
    r.property("isPlaying", &Video::isPlaying);
    r.property("rate", &Video::rate, &Video::setRate);
    r.property("volume", &Video::volume, &Video::setVolume);
    r.method("dispose", &Video::dispose);
}

}  // namespace platform
