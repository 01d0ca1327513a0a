#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

// The generated assets tree: writes files under its root by their path relative to it
// ("shared/images/alphabet.png"), making folders as needed. Safe to use from several threads
// as long as no two write the same file.
class Output {
public:
    explicit Output(std::filesystem::path root) : root_(std::move(root)) {}

    std::filesystem::path path(const std::string& relative) const;
    void text(const std::string& relative, const std::string& content) const;
    // JSON with tab indentation, the way the game's editors print their files.
    void json(const std::string& relative, const nlohmann::json& value) const;

private:
    std::filesystem::path root_;
};
