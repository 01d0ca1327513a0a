/*
 * Rebuilds the asset list of manifest/default.json from the files on disk. Entries carrying a
 * class name outside the fonts folder are carried over; font and content entries are made afresh
 * from directory scans, sorted and appended. The file is then written back whole, so its other
 * top-level fields survive a run.
 */
#include "Manifest.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

// The folders of the assets tree that contentgen writes.
constexpr const char* kContentFolders[] = {"shared", "songs", "videos"};

// The game's fonts: files copied under the assets folder by the build, each bound to its font
// class, "__ASSET__" and the flattened id, which reads the file when made.
constexpr const char* kFontFolder = "fonts";

// Letters are lowered and other characters except digits become underscores:
// "assets/fonts/My-Font.ttf" gives "__ASSET__assets_fonts_my_font_ttf". Ids differing only in case
// or punctuation would share a class.
std::string fontClass(const std::string& id) {
    std::string flat = "__ASSET__";
    for (unsigned char c : id) flat += std::isalnum(c) || c == '_' ? char(std::tolower(c)) : '_';
    return flat;
}

// Expects an id relative to the assets folder; with the root in front, the music test would fail.
// Extensions match in lower case only.
std::string typeOf(const std::string& id) {
    const std::string ext = std::filesystem::path(id).extension().string();
    if (ext == ".png") return "IMAGE";
    if (ext == ".ogg") return id.starts_with("shared/music/") ? "MUSIC" : "SOUND";
    if (ext == ".json" || ext == ".xml" || ext == ".txt" || ext == ".lang") return "TEXT";
    return "BINARY";
}

}  // namespace

void listInManifest(const std::filesystem::path& folder) {
    // A trailing slash leaves an empty filename, so "assets/" is first reduced to "assets".
    const std::filesystem::path assets = folder.filename().empty() ? folder.parent_path() : folder;
    const std::filesystem::path file = assets.parent_path() / "manifest" / "default.json";
    nlohmann::json manifest = {{"name", "default"}, {"rootPath", ".."}, {"assets", nlohmann::json::array()}};
    if (std::ifstream in(file); in) manifest = nlohmann::json::parse(in);

    const std::string root = assets.filename().string() + "/";
    const std::string fontsRoot = root + kFontFolder + "/";
    nlohmann::json kept = nlohmann::json::array();
    // Content entries have no class name, which marks them for dropping; fonts have one, so their
    // path prefix marks them.
    for (const nlohmann::json& entry : manifest["assets"])
        if (!entry.value("className", std::string()).empty() && !entry.value("id", std::string()).starts_with(fontsRoot))
            kept.push_back(entry);

    std::vector<std::string> fonts;
    if (std::filesystem::is_directory(assets / kFontFolder))
        for (const auto& found : std::filesystem::directory_iterator(assets / kFontFolder))
            if (found.is_regular_file() && found.path().extension() == ".ttf")
                fonts.push_back(fontsRoot + found.path().filename().string());
    // Directory iteration order is unspecified; sorting keeps the output stable between runs.
    std::sort(fonts.begin(), fonts.end());
    for (const std::string& id : fonts)
        kept.push_back({{"className", fontClass(id)}, {"id", id}, {"path", id}, {"type", "FONT"}});

    std::vector<std::string> ids;
    for (const char* folder : kContentFolders) {
        if (!std::filesystem::is_directory(assets / folder)) continue;
        for (const auto& found : std::filesystem::recursive_directory_iterator(assets / folder))
            if (found.is_regular_file()) ids.push_back(std::filesystem::relative(found.path(), assets).generic_string());
    }
    std::sort(ids.begin(), ids.end());
    for (const std::string& id : ids)
        kept.push_back({{"id", root + id}, {"path", root + id}, {"type", typeOf(id)}});
    manifest["assets"] = kept;

    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << manifest.dump(2) << "\n";
}
