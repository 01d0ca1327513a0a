#include "platform/media/VideoLibrary.h"

#include <vlc/vlc.h>

#include <cstdio>
#include <mutex>

namespace platform {

namespace {

// No interface, window, title, on-screen display or statistics: pictures and sound leave the
// library only through the players' memory callbacks. No Lua plugins either: the library's own
// Lua would resolve to the game's LuaJIT in the same process and crash while opening a file.
constexpr const char* kFixedOptions[] = {"--intf=dummy", "--no-video-title-show", "--no-xlib", "--no-osd",
                                         "--no-stats", "--no-snapshot-preview", "--no-sub-autodetect-file",
                                         "--no-lua", "--quiet"};

struct LibraryState {
    std::mutex lock;
    libvlc_instance_t* instance = nullptr;
};

LibraryState& state() {
    static LibraryState s;
    return s;
}

// Prepared before main, so that the first use from any thread finds the lock made.
[[maybe_unused]] const LibraryState& prepared = state();

}  // namespace

bool VideoLibrary::init(const std::vector<std::string>& extraOptions) {
    LibraryState& s = state();
    const std::lock_guard guard(s.lock);
    if (s.instance) return true;
    std::vector<const char*> arguments(std::begin(kFixedOptions), std::end(kFixedOptions));
    for (const std::string& option : extraOptions) arguments.push_back(option.c_str());
    s.instance = libvlc_new(int(arguments.size()), arguments.data());
    if (!s.instance) {
        const char* reason = libvlc_errmsg();
        std::printf("Video: libVLC could not start: %s\n", reason ? reason : "unknown error");
        std::fflush(stdout);
    }
    return s.instance != nullptr;
}

libvlc_instance_t* VideoLibrary::instance() {
    init();
    return state().instance;
}

}  // namespace platform
