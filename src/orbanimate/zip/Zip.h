#pragma once

#include <span>
#include <string>
#include <vector>

#include "orbanimate/zip/ZipEntry.h"

// Reads a zip package from memory through libzip. Every member is read by its name inside the
// package: names that climb out of it ("..") or are absolute are refused, and a member is read
// only when its sizes fit the package, so a package cannot make the reader allocate more than it
// declares. Failures raise rt::Error with the reason.
class Zip {
public:
    // The largest member read; bigger ones are refused before anything is allocated.
    static constexpr int64_t MAX_ENTRY_SIZE = int64_t(256) << 20;
    // The most all members together may inflate to.
    static constexpr int64_t MAX_TOTAL_SIZE = int64_t(512) << 20;
    // DEFLATE cannot expand data more than this many times; a larger declared size is a lie.
    static constexpr int64_t MAX_DEFLATE_RATIO = 1032;

    // Every file member, in the package's order, with its data inflated (directories are skipped).
    static std::vector<ZipEntry> readZip(std::span<const uint8_t> bytes);
    // Whether the path names a package: its file name's extension is "zip".
    static bool isPackagePath(const std::string& path);
    // Whether a member name stays inside the package.
    static bool isSafeName(const std::string& name);
};
