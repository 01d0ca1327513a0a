#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

// The content the build generated beside the program, read the way the game finds it.
namespace content {

// The frame number as sheets write it: four digits.
inline std::string frameNumber(int index) {
    std::string digits = std::to_string(index);
    return std::string(digits.size() < 4 ? 4 - digits.size() : 0, '0') + digits;
}

inline std::filesystem::path root() { return std::filesystem::path(BUILD_OUTPUT_DIR) / "assets"; }
inline std::filesystem::path shared(const std::string& relative) { return root() / "shared" / relative; }

inline nlohmann::json readJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) ADD_FAILURE() << "missing " << path;
    return in ? nlohmann::json::parse(in) : nlohmann::json();
}

// The .json files of a folder, sorted.
inline std::vector<std::filesystem::path> jsonFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(folder))
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Width and height of a PNG from its header.
inline std::pair<int, int> pngSize(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    const auto word = [&](int at) { return int(header[at]) << 24 | int(header[at + 1]) << 16 | int(header[at + 2]) << 8 | header[at + 3]; };
    return in ? std::pair{word(16), word(20)} : std::pair{0, 0};
}

// A sprite sheet under "images/": its frame names, each checked to lie inside the image.
struct Sheet {
    std::string key;
    std::vector<std::string> frames;

    explicit Sheet(const std::string& imageKey) : key(imageKey) {
        const auto [width, height] = pngSize(shared("images/" + key + ".png"));
        EXPECT_GT(width, 0) << key << ".png";
        pugi::xml_document xml;
        EXPECT_TRUE(xml.load_file(shared("images/" + key + ".xml").c_str())) << key << ".xml";
        for (const pugi::xml_node frame : xml.child("TextureAtlas").children("SubTexture")) {
            frames.emplace_back(frame.attribute("name").value());
            EXPECT_LE(frame.attribute("x").as_int() + frame.attribute("width").as_int(), width) << key << " " << frames.back();
            EXPECT_LE(frame.attribute("y").as_int() + frame.attribute("height").as_int(), height) << key << " " << frames.back();
        }
    }

    // Whether an animation added by this frame-name prefix finds frames.
    bool has(const std::string& prefix) const {
        return std::any_of(frames.begin(), frames.end(), [&](const std::string& f) { return f.starts_with(prefix); });
    }
};

}  // namespace content
