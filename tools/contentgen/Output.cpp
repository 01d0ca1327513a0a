/*
 * Turns paths relative to the root into files on disk. Data flows from json through text to path,
 * which makes the parent folder before a stream is opened, and failures surface as runtime_error.
 */
#include "Output.h"

#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

fs::path Output::path(const std::string& relative) const {
    const fs::path full = root_ / relative;
    std::error_code ignored;  // another thread may make the same folder at the same time
    fs::create_directories(full.parent_path(), ignored);
    // Tests the folder itself, not the error code, so one that another thread made first counts as
    // success.
    if (!fs::is_directory(full.parent_path())) throw std::runtime_error("cannot make " + full.parent_path().string());
    return full;
}

void Output::text(const std::string& relative, const std::string& content) const {
    const fs::path full = path(relative);
    std::ofstream out(full, std::ios::binary);
    out << content;
    if (!out) throw std::runtime_error("cannot write " + full.string());
}

void Output::json(const std::string& relative, const nlohmann::json& value) const {
    text(relative, value.dump(1, '\t') + "\n");
}
