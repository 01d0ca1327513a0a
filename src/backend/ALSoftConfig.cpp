/*
 * Derives the folder beside the running program and exports it through two environment variables,
 * which must be set before the libraries that read them start up.
 */
#include "backend/ALSoftConfig.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

std::string ALSoftConfig::configPath(const std::string& executablePath) {
    const size_t dot = executablePath.find_last_of('.');
    const size_t separator = executablePath.find_last_of("/\\");
    std::string path = executablePath;
    // A dot counts as an extension only after the last separator: "/opt/v1.2/game" stays whole,
    // where cutting at its dot would lose the "v1.2" folder.
    if (dot != std::string::npos && (separator == std::string::npos || dot > separator)) path.resize(dot);
    const size_t cut = path.find_last_of("/\\");
    return (cut == std::string::npos ? std::string() : path.substr(0, cut)) + "/plugins/alsoft.ini";
}

void ALSoftConfig::apply() {
    std::error_code error;
    const std::string executable = std::filesystem::read_symlink("/proc/self/exe", error).string();
    const std::string config = configPath(executable);
    ::setenv("ALSOFT_CONF", config.c_str(), 1);
    const std::string plugins = config.substr(0, config.size() - std::string("/alsoft.ini").size());
    ::setenv("VLC_PLUGIN_PATH", plugins.c_str(), 1);
}

RT_REFLECT(ALSoftConfig, "backend.ALSoftConfig", rt::Object) {}
