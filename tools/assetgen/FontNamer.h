#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Gives a TrueType font new family, style, full and PostScript names: its name table is rebuilt
// with those names (Windows Unicode and Macintosh Roman records) and the other records kept,
// then the file is laid out again with fresh table checksums.
class FontNamer {
public:
    struct Names {
        std::string family, style, full, postScript;
    };
    // Throws when the data is not a TrueType font.
    static std::vector<uint8_t> rename(const std::vector<uint8_t>& font, const Names& names);
};
