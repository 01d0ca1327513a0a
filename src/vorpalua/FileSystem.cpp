/*
 * Answers scripts' questions about files and directories and holds the path checks that File
 * shares. Listing and creating check the path and raise a script error on refusal, while the two
 * tests pass straight to GameFiles.
 */
#include "vorpalua/FileSystem.h"

#include <algorithm>
#include <filesystem>

#include "backend/GameFiles.h"
#include "runtime/Error.h"

void FileSystem::checkReadable(const std::string& path) {
    if (!GameFiles::isContained(path)) throw rt::Error(rt::Value("Access outside the game's folders refused: " + path));
}

void FileSystem::checkWritable(const std::string& path) {
    // A writable path must first be readable, which rules out a path such as "mods/../x" that the
    // prefix test alone would accept.
    checkReadable(path);
    std::string normal = path;
    // Only this copy is normalised, so "mods\a" passes the prefix test while callers go on with
    // the path as given.
    std::replace(normal.begin(), normal.end(), '\\', '/');
    if (normal.rfind("mods/", 0) != 0) throw rt::Error(rt::Value("Writing outside the mods folder refused: " + path));
}

bool FileSystem::exists(const std::string& path) { return GameFiles::exists(path); }

bool FileSystem::isDirectory(const std::string& path) { return GameFiles::isDirectory(path); }

rt::Ref<rt::Array> FileSystem::readDirectory(const std::string& path) {
    checkReadable(path);
    // Raised here so that a wrong path is not mistaken for an empty directory.
    if (!GameFiles::isDirectory(path)) throw rt::Error(rt::Value("Not a directory: " + path));
    auto out = rt::make<rt::Array>();
    for (const std::string& name : GameFiles::listDirectory(path)) out->push(rt::Value(name));
    return out;
}

void FileSystem::createDirectory(const std::string& path) {
    checkWritable(path);
    if (!GameFiles::createDirectories(path, rt::FileWrites::Whose::Script))
        throw rt::Error(rt::Value("Could not create directory: " + path));
}

RT_REFLECT(FileSystem, "sys.FileSystem", rt::Object) {
    r.staticMethod("exists", &FileSystem::exists);
    r.staticMethod("isDirectory", &FileSystem::isDirectory);
    r.staticMethod("readDirectory", &FileSystem::readDirectory);
    r.staticMethod("createDirectory", &FileSystem::createDirectory);
}
