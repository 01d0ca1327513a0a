#pragma once

#include <string>

#include "runtime/Reflect.h"

// Whole-file reading and writing for scripts, as "File": within the reach of FileSystem (reads in
// the game's folder, writes under "mods/"); a refused or failed access raises a script error.
class File : public rt::Object {
    RT_CLASS(File);

public:
    File() = delete;

    static std::string getContent(const std::string& path);
    static void saveContent(const std::string& path, const std::string& content);
};
