#pragma once

#include <array>
#include <cstddef>

#include "platform/render/OpenGL.h"

namespace platform {

// Bounds the frames the GL driver holds queued after being presented. A driver that does not
// throttle presentation itself (software and offscreen ones) otherwise keeps accepting frames and
// grows its memory with every frame the program never waits for. Each presented frame gets a
// fence; before a new one is placed, the frame kFramesInFlight back is waited for. Without fences
// (a context older than 3.2 lacking ARB_sync) every presented frame is finished instead.
// Make and use it with the context current.
class FrameThrottle {
public:
    static constexpr size_t kFramesInFlight = 2;

    FrameThrottle();
    ~FrameThrottle();
    FrameThrottle(const FrameThrottle&) = delete;
    FrameThrottle& operator=(const FrameThrottle&) = delete;

    // Call right after the frame was presented.
    void framePresented();

private:
    bool fences_;
    std::array<GLsync, kFramesInFlight> inFlight_{};
    size_t next_ = 0;
};

}  // namespace platform
