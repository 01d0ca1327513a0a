#pragma once

#include <filesystem>

// Lists the generated content in the "default" asset library's manifest (manifest/default.json
// beside the assets folder, made by assetgen), so that the asset store knows every built-in file
// by its identifier, as the game's path resolution and sheet loaders expect, and the game's font
// files under assets/fonts by their font classes. Entries of an earlier run are replaced; the
// library's own entries stay.
void listInManifest(const std::filesystem::path& assets);
