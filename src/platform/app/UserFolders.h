#pragma once

#include <string>

namespace platform {

// The current user's base folders, without a trailing separator: on Windows the folders the
// environment names, elsewhere the XDG base directories (an absolute XDG_*_HOME, else the
// default under the home folder).
struct UserFolders {
    // Data kept for the user (saves): APPDATA, or XDG_DATA_HOME, else ~/.local/share.
    static std::string data();
    // Data that may be rebuilt (stored GL programs): LOCALAPPDATA, or XDG_CACHE_HOME, else ~/.cache.
    static std::string cache();
};

}  // namespace platform
