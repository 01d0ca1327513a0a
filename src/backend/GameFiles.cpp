/*
 * Puts one textual check, isContained, in front of every file operation and then hands over to the
 * file system for reads or to rt::FileWrites for changes. Failures come back as false, nothing or
 * an empty list.
 */
#include "backend/GameFiles.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

bool GameFiles::isContained(const std::string& path) {
    if (path.empty() || path[0] == '/' || path[0] == '\\') return false;
    if (path.size() >= 2 && path[1] == ':') return false;
    size_t start = 0;
    // Tests whole segments: "mods/../x" is refused at its second one, while "a..b" passes. The
    // bound includes the size, so a trailing separator just yields an empty last segment.
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos) end = path.size();
        if (path.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

bool GameFiles::exists(const std::string& path) {
    // With an error code the query does not throw; a failed one counts as "not there".
    std::error_code error;
    return isContained(path) && fs::exists(path, error);
}

bool GameFiles::isDirectory(const std::string& path) {
    std::error_code error;
    return isContained(path) && fs::is_directory(path, error);
}

std::optional<std::string> GameFiles::readText(const std::string& path) {
    std::error_code error;
    if (!isContained(path) || !fs::is_regular_file(path, error)) return std::nullopt;
    // Binary mode keeps line endings exactly as stored.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool GameFiles::writeText(const std::string& path, const std::string& text, rt::FileWrites::Whose whose) {
    // FileWrites reports failure as true, hence the negation.
    return isContained(path) && !rt::FileWrites::write(path, text, whose);
}

bool GameFiles::createDirectories(const std::string& path, rt::FileWrites::Whose whose) {
    return isContained(path) && !rt::FileWrites::makeFolders(path, whose);
}

std::vector<std::string> GameFiles::listDirectory(const std::string& path) {
    std::vector<std::string> names;
    std::error_code error;
    if (!isDirectory(path)) return names;
    // An error midway ends the walk and keeps the names gathered so far.
    for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
    return names;
}
