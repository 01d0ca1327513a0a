#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runtime/FileWrites.h"

// The game's file access for content paths. Paths come from mod files, the mod list and
// scripts, so every path must stay inside the working folder: an absolute path, a drive or
// share prefix, or a ".." segment is refused, reads as missing and is never written.
class GameFiles {
public:
    GameFiles() = delete;

    // Relative, with no ".." segment (either separator).
    static bool isContained(const std::string& path);

    static bool exists(const std::string& path);
    static bool isDirectory(const std::string& path);
    // The whole file, or nothing when it is missing, refused or unreadable.
    static std::optional<std::string> readText(const std::string& path);
    // Replaces the file, whose it says (rt::FileWrites); false when refused or not written.
    static bool writeText(const std::string& path, const std::string& text, rt::FileWrites::Whose whose);
    // Creates the folder with its missing parents; false when refused or not made.
    static bool createDirectories(const std::string& path, rt::FileWrites::Whose whose);
    // Entry names of the folder in the platform's listing order; empty when missing or refused.
    static std::vector<std::string> listDirectory(const std::string& path);
};
