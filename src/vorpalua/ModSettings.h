#pragma once

#include <string>

#include "runtime/Value.h"

// The settings mods declare in "mods/<mod>/data/settings.json", kept per mod in the engine save
// under "modSettings": values saved there first, the file's defaults for keys not yet saved.
class ModSettings {
public:
    ModSettings() = delete;

    // The setting's value, or null after a red line on the script log (missing file or key).
    static rt::Value getModSetting(const std::string& saveTag, const std::string& modName);
};
