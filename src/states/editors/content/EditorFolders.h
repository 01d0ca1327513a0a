#pragma once

#include <string>

// Where the game reads each kind of file an editor saves: the save dialogs open there.
namespace editorfolders {

// `name` in the `folder` ("characters/", "data/<song>/") of the open mod, or of the mods folder
// without one; its folders are made when the mod has none yet.
std::string savePath(const std::string& folder, const std::string& name);

}  // namespace editorfolders
