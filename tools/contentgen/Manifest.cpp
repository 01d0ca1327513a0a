#include "Manifest.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

// The folders of the assets tree that contentgen writes.
constexpr const char* kContentFolders[] = {"shared", "songs", "videos"};

std::string typeOf(const std::string& id) {
    const std::string ext = std::filesystem::path(id).extension().string();
    if (ext == ".png") return "IMAGE";
    if (ext == ".ogg") return id.starts_with("shared/music/") ? "MUSIC" : "SOUND";
    if (ext == ".json" || ext == ".xml" || ext == ".txt" || ext == ".lang") return "TEXT";
    return "BINARY";
}

}  // namespace

void listInManifest(const std::filesystem::path& folder) {
    const std::filesystem::path assets = folder.filename().empty() ? folder.parent_path() : folder;
    const std::filesystem::path file = assets.parent_path() / "manifest" / "default.json";
    nlohmann::json manifest = {{"name", "default"}, {"rootPath", ".."}, {"assets", nlohmann::json::array()}};
    if (std::ifstream in(file); in) manifest = nlohmann::json::parse(in);

    nlohmann::json kept = nlohmann::json::array();
    for (const nlohmann::json& entry : manifest["assets"])
        if (!entry.value("className", std::string()).empty()) kept.push_back(entry);

    std::vector<std::string> ids;
    for (const char* folder : kContentFolders) {
        if (!std::filesystem::is_directory(assets / folder)) continue;
        for (const auto& found : std::filesystem::recursive_directory_iterator(assets / folder))
            if (found.is_regular_file()) ids.push_back(std::filesystem::relative(found.path(), assets).generic_string());
    }
    std::sort(ids.begin(), ids.end());
    const std::string root = assets.filename().string() + "/";
    for (const std::string& id : ids)
        kept.push_back({{"id", root + id}, {"path", root + id}, {"type", typeOf(id)}});
    manifest["assets"] = kept;

    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << manifest.dump(2) << "\n";
}
