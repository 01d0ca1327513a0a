#include "states/editors/content/EditorFolders.h"

#include <filesystem>
#include <system_error>

#include "backend/Mods.h"
#include "backend/Paths.h"

namespace editorfolders {

std::string savePath(const std::string& folder, const std::string& name) {
    const std::string mod = Mods::currentModDirectory.empty() ? std::string() : Mods::currentModDirectory + "/";
    const std::string path = Paths::mods(mod + folder) + name;
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    return path;
}

}  // namespace editorfolders
