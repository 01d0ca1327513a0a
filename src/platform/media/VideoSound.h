#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

struct libvlc_media_player_t;

namespace platform {

// The sound of one video. libVLC's decoder thread hands signed 16-bit stereo samples with the
// dates at which they are due; they wait here in a fixed ring of blocks, and the main thread
// streams them into an OpenAL source of the audio device, starting it when the first block is
// due. The decoder thread is held back while its blocks are more than a short lead ahead of
// their dates or the ring is full, as a real sound device would hold it.
class VideoSound {
public:
    VideoSound();
    ~VideoSound();
    VideoSound(const VideoSound&) = delete;
    VideoSound& operator=(const VideoSound&) = delete;

    // Sets the sample format and the callbacks on the player; call before it plays.
    void attach(libvlc_media_player_t* player);
    // Lets a waiting decoder thread go and drops what waits, so that the player can stop.
    void interrupt();
    // Main thread, once per frame: queues due blocks, follows pauses and flushes, restarts a
    // source that ran dry.
    void update();
    // 0 to 1; below 0 counts as 0.
    void setVolume(double volume);

private:
    static constexpr int kBlocks = 32;
    static constexpr int kBlockFrames = 4096;

    struct Block {
        int64_t due = 0;  // libVLC clock, microseconds
        uint32_t frames = 0;
        std::array<int16_t, kBlockFrames * 2> samples{};
    };

    static void play(void* opaque, const void* samples, unsigned count, int64_t pts);
    static void pause(void* opaque, int64_t pts);
    static void resume(void* opaque, int64_t pts);
    static void flush(void* opaque, int64_t pts);
    void push(const int16_t* samples, unsigned count, int64_t pts);
    void clear();
    // Makes the source and its buffers on first use with an open device; false without one.
    bool ensureSource();
    void reclaimBuffers();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Block> ring_;
    int head_ = 0, count_ = 0;
    bool interrupted_ = false;
    // Asked for on libVLC's threads, carried out on the main thread.
    bool pausePending_ = false, resumePending_ = false, flushPending_ = false;

    // Main thread only.
    uint32_t source_ = 0;
    uint32_t deviceGeneration_ = 0;
    std::vector<uint32_t> freeBuffers_;
    std::vector<uint32_t> allBuffers_;
    bool started_ = false, paused_ = false;
    double volume_ = 1;
};

}  // namespace platform
