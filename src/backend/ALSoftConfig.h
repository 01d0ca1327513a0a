#pragma once

#include <string>

#include "runtime/Reflect.h"

// Points the audio library at the configuration beside the program before the audio device
// opens: `ALSOFT_CONF` becomes the executable's folder + "/plugins/alsoft.ini", and the video
// library's plug-ins are looked up in that "plugins" folder (`VLC_PLUGIN_PATH`). Scripts find
// the class by name; it offers them nothing.
class ALSoftConfig final : public rt::Object {
    RT_CLASS(ALSoftConfig);

public:
    ALSoftConfig() = delete;

    // The folder part of an executable's path (without its extension and the last "/" or
    // "\"), followed by "/plugins/alsoft.ini".
    static std::string configPath(const std::string& executablePath);
    // Sets both variables from the running executable's path.
    static void apply();
};
