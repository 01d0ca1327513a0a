#pragma once

#include <string>
#include <vector>

struct libvlc_instance_t;

namespace platform {

// The process's one libVLC instance, set up to run without any window or sound device of its
// own: videos render their frames and hand their sound to the program through callbacks.
//
// libVLC is opened and the instance made when a video first asks for it, not at start. Any
// thread may ask; it is made once, under a lock.
class VideoLibrary {
public:
    VideoLibrary() = delete;

    // Sets the options the instance is made with after the fixed ones, unless it exists.
    static void init(const std::vector<std::string>& extraOptions = {});
    // The instance, made on the first call; null when libVLC cannot start. A failure is
    // reported on the console, and a later call tries again.
    static libvlc_instance_t* instance();
};

}  // namespace platform
