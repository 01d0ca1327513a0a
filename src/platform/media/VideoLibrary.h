#pragma once

#include <string>
#include <vector>

struct libvlc_instance_t;

namespace platform {

// The process's one libVLC instance, set up to run without any window or sound device of its
// own: videos render their frames and hand their sound to the program through callbacks.
//
// Any thread may ask for the instance; it is made once, under a lock.
class VideoLibrary {
public:
    VideoLibrary() = delete;

    // Makes the instance with the fixed options followed by `extraOptions`, unless it exists;
    // true when it exists afterwards. A failure is reported on the console, and a later call
    // tries again.
    static bool init(const std::vector<std::string>& extraOptions = {});
    // The instance, made without extra options when `init` has not run; null when libVLC cannot
    // start.
    static libvlc_instance_t* instance();
};

}  // namespace platform
