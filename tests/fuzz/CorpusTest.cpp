// Every kept input of every fuzz target runs once through its target: seeds and the inputs that
// once broke something, so a fixed fault stays fixed.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "FuzzTarget.h"

namespace {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class FuzzCorpus : public ::testing::TestWithParam<fuzz::Registered> {};

TEST_P(FuzzCorpus, EveryKeptInputRunsCleanly) {
    const fuzz::Registered& target = GetParam();
    const std::filesystem::path folder = std::filesystem::path(FUZZ_CORPUS_DIR) / target.name;
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << "no corpus for " << target.name;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        try {
            target.run(readFile(entry.path()));
        } catch (const std::exception& e) {
            ADD_FAILURE() << entry.path().string() << ": " << e.what();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus, ::testing::ValuesIn(fuzz::targets()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
