/*
 * Composes the path an editor's save starts from and makes the folders leading to it.
 */
#include "states/editors/content/EditorFolders.h"

#include <filesystem>

#include "backend/Mods.h"
#include "backend/Paths.h"
#include "runtime/FileWrites.h"

namespace editorfolders {

std::string savePath(const std::string& folder, const std::string& name) {
    const std::string mod = Mods::currentModDirectory.empty() ? std::string() : Mods::currentModDirectory + "/";
    // With the mod "abc" open, "data/song/" is looked up as "abc/data/song/"; `name` is appended
    // after the lookup.
    const std::string path = Paths::mods(mod + folder) + name;
    rt::FileWrites::makeFolders(std::filesystem::path(path).parent_path().string(), rt::FileWrites::Whose::Game);
    return path;
}

}  // namespace editorfolders
