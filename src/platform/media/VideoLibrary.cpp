#include "platform/media/VideoLibrary.h"

#include <cstdio>
#include <mutex>

#include "platform/media/VlcApi.h"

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
    std::vector<std::string> extraOptions;
    libvlc_instance_t* instance = nullptr;
};

LibraryState& state() {
    static LibraryState s;
    return s;
}

// Prepared before main, so that the first use from any thread finds the lock made.
[[maybe_unused]] const LibraryState& prepared = state();

}  // namespace

void VideoLibrary::init(const std::vector<std::string>& extraOptions) {
    LibraryState& s = state();
    const std::lock_guard guard(s.lock);
    if (!s.instance) s.extraOptions = extraOptions;
}

libvlc_instance_t* VideoLibrary::instance() {
    LibraryState& s = state();
    const std::lock_guard guard(s.lock);
    if (s.instance) return s.instance;
    const VlcApi& vlc = VlcApi::get();
    const char* reason = vlc.error.c_str();
    if (vlc.error.empty()) {
        std::vector<const char*> arguments(std::begin(kFixedOptions), std::end(kFixedOptions));
        for (const std::string& option : s.extraOptions) arguments.push_back(option.c_str());
        s.instance = vlc.new_instance(int(arguments.size()), arguments.data());
        if (s.instance) return s.instance;
        reason = vlc.errmsg();
    }
    std::printf("Video: libVLC could not start: %s\n", reason ? reason : "unknown error");
    std::fflush(stdout);
    return nullptr;
}

}  // namespace platform
