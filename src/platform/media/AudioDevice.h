#pragma once

#include <cstdint>

namespace platform {

// The process's one OpenAL device and context, opened on first use, with sources for as many
// sounds as scripts may play at once (ScriptStarts::sounds) and room beyond them for the game's
// own; a device that gives fewer lowers the scripts' bound, so that scripts never take the
// sources the game's sounds need.
//
// When no device can be opened (no sound hardware, a refused driver), the process runs without
// one: sounds still load and report their lengths, and channels play silently on the clock.
// The attempt is made once; close() allows another.
//
// Main thread only, like everything that plays sound.
class AudioDevice {
public:
    AudioDevice() = delete;

    // Opens the device and context unless already tried; true while they are open.
    static bool open();
    // True while the device and context are open; never opens them.
    static bool isOpen();
    // Stops every channel, closes the context and the device (which flushes what a file-writing
    // driver wrote) and allows a later open() to try again. OpenAL buffers made before the close
    // are gone; buffers are made again on the next play.
    static void close();
    // Changes at every open, so that holders of OpenAL names know whether they are still valid.
    static uint32_t generation();
};

}  // namespace platform
