#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runtime/Array.h"
#include "runtime/Reflect.h"
#include "runtime/Record.h"

// The mods: folders under "mods/", their order and enabled state in "modsList.txt" (lines
// "folder|1" or "folder|0", first line first), each mod's "pack.json", the enabled mods that
// apply globally and the current mod. Every reader of the enabled list refreshes the list file
// first, once per state.
class Mods final : public rt::Object {
    RT_CLASS(Mods);

public:
    Mods() = delete;

    // Folder name of the current mod; empty for none.
    static std::string currentModDirectory;
    // Content folders of the mods root, never mods (compared in lower case).
    static rt::Ref<rt::Array> ignoreModFolders;
    // Enabled mods whose metadata says they run globally, in list order.
    static rt::Ref<rt::Array> globalMods;
    static bool updatedOnState;

    // Rewrites the list file: known lines kept in order (missing folders, blanks and repeats
    // dropped), then new folders, enabled.
    static void updateModList();
    // A record with the lists `enabled`, `disabled` and `all`, in file order.
    static rt::Ref<rt::Record> parseList();
    static void loadTopMod();
    static rt::Ref<rt::Array> pushGlobalMods();
    static rt::Ref<rt::Array> getGlobalMods();
    static std::vector<std::string> getModDirectories();
    // The mod's parsed "pack.json" (the current mod's when none is named), or null.
    static rt::Value getPack(const std::optional<std::string>& folder = std::nullopt);
    // Every existing copy of a file, in the order base, current level, global mods, mods root,
    // current mod.
    static std::vector<std::string> directoriesWithFile(const std::string& path, const std::string& fileToFind,
                                                        bool mods = true);
    // The non-empty lines of every copy of a file, first copy first.
    static std::vector<std::string> mergeAllTextsNamed(const std::string& path,
                                                       const std::optional<std::string>& defaultDirectory = std::nullopt,
                                                       bool allowDuplicates = false);

    // The enabled mods of the list, refreshed first.
    static std::vector<std::string> enabledMods();
};
