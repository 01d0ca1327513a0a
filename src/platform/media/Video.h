#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/media/VideoEvent.h"

namespace platform {

// A video file played by libVLC and shown as a bitmap: the library decodes on threads of its
// own into memory, and once per frame the main thread (`update`) copies the newest picture into
// `bitmapData` (which the renderer uploads as a texture when it changed), streams the sound into
// OpenAL and dispatches the media events libVLC's threads noted. So `onFormatSetup` and
// `onEndReached` always reach their listeners on the main thread.
//
// A video that cannot be opened, or that libVLC fails to play, ends: asked to play, it
// dispatches `onEndReached` at the next update, as a video that played to its end does.
class Video : public Bitmap {
    RT_CLASS(Video);

public:
    explicit Video(bool smoothing = true);
    ~Video() override;

    // Dispatched once each time the media reaches its end (or fails).
    rt::Ref<VideoEvent> onEndReached = rt::make<VideoEvent>();
    // Dispatched when the picture size is known or changes, once `bitmapData` has that size.
    rt::Ref<VideoEvent> onFormatSetup = rt::make<VideoEvent>();

    // Opens a file (or a URL with "://") with libVLC media options ("input-repeat=3"), replacing
    // the video loaded before; false when the file is missing or libVLC cannot take it.
    bool load(const std::string& location, const std::vector<std::string>& options = {});
    // Starts playback from the start; false when nothing could be started (the end follows).
    bool play();
    void stop();
    void pause();
    void resume();
    bool isPlaying() const;
    // Playback-rate factor, 1 normal.
    double rate() const { return rate_; }
    double setRate(double rate);
    // 0 to 1.
    double volume() const { return volume_; }
    double setVolume(double volume);

    // Stops playback and lets the player and its picture go; the video can load again.
    void dispose();
    void destroy() override { dispose(); }

    // Main thread, once per frame (the application runs it before "enterFrame"): brings every
    // video's picture and sound up to date and dispatches its pending events.
    static void update();

    // The player and what its threads hand over; shared with libVLC's callbacks.
    struct Playback;

private:

    void refresh();
    void release();

    std::unique_ptr<Playback> playback_;
    double rate_ = 1;
    double volume_ = 1;
    // Asked to play without anything to play: the end is due.
    bool failedPlay_ = false;
};

}  // namespace platform
