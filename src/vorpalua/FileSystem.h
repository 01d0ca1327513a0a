#pragma once

#include <string>

#include "runtime/Array.h"
#include "runtime/Reflect.h"

// The file-system tests scripts receive as "FileSystem". Script paths reach only the game's own
// folder (relative, no ".." segment) and writes go only under "mods/"; a refused access raises a
// script error (tests answer false).
class FileSystem : public rt::Object {
    RT_CLASS(FileSystem);

public:
    FileSystem() = delete;

    static bool exists(const std::string& path);
    static bool isDirectory(const std::string& path);
    static rt::Ref<rt::Array> readDirectory(const std::string& path);
    static void createDirectory(const std::string& path);

    // Raises the script error of a refused path unless a script may read (write) there.
    static void checkReadable(const std::string& path);
    static void checkWritable(const std::string& path);
};
