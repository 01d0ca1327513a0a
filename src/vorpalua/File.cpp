/*
 * Reads and writes whole files for scripts: FileSystem checks the path first, then GameFiles does
 * the work, and either step can raise the script error.
 */
#include "vorpalua/File.h"

#include "backend/GameFiles.h"
#include "runtime/Error.h"
#include "vorpalua/FileSystem.h"

std::string File::getContent(const std::string& path) {
    FileSystem::checkReadable(path);
    std::optional<std::string> text = GameFiles::readText(path);
    // Only a missing result is an error; an empty file returns an empty string.
    if (!text) throw rt::Error(rt::Value("Could not read file: " + path));
    return *text;
}

void File::saveContent(const std::string& path, const std::string& content) {
    FileSystem::checkWritable(path);
    if (!GameFiles::writeText(path, content, rt::FileWrites::Whose::Script))
        throw rt::Error(rt::Value("Could not write file: " + path));
}

RT_REFLECT(File, "sys.io.File", rt::Object) {
    r.staticMethod("getContent", &File::getContent);
    r.staticMethod("saveContent", &File::saveContent);
}
