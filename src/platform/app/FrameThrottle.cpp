/*
 * Keeps GL fences in a ring, so presenting a frame waits for the frame two presentations earlier.
 */
#include "platform/app/FrameThrottle.h"

namespace platform {

FrameThrottle::FrameThrottle() : fences_(glVersion() >= 32 || hasGlExtension("GL_ARB_sync")) {}

FrameThrottle::~FrameThrottle() {
    for (GLsync fence : inFlight_)
        if (fence) glDeleteSync(fence);
}

void FrameThrottle::framePresented() {
    if (!fences_) {
        glFinish();
        return;
    }
    // Counting frames from 0, frame 2 returns to slot 0 and first waits for frame 0.
    GLsync& slot = inFlight_[next_];
    if (slot) {
        glClientWaitSync(slot, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
        glDeleteSync(slot);
    }
    slot = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    next_ = (next_ + 1) % kFramesInFlight;
}

}  // namespace platform
