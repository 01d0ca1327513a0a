/*
 * Builds per-user folder paths from environment variables, falling back to a folder under HOME.
 */
#include "platform/app/UserFolders.h"

#include <cstdlib>

namespace platform {

namespace {

std::string baseFolder([[maybe_unused]] const char* windowsVariable, [[maybe_unused]] const char* xdgVariable,
                       const char* underHome) {
#ifdef _WIN32
    if (const char* folder = std::getenv(windowsVariable); folder && *folder) return folder;
#else
    // A relative value is ignored, so the result does not depend on the working directory.
    if (const char* folder = std::getenv(xdgVariable); folder && folder[0] == '/') return folder;
#endif
    const char* home = std::getenv("HOME");
    // With HOME unset or empty, data() gives "./.local/share".
    return std::string(home && *home ? home : ".") + "/" + underHome;
}

}  // namespace

std::string UserFolders::data() { return baseFolder("APPDATA", "XDG_DATA_HOME", ".local/share"); }

std::string UserFolders::cache() { return baseFolder("LOCALAPPDATA", "XDG_CACHE_HOME", ".cache"); }

}  // namespace platform
