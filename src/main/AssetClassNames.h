#pragma once

#include <string>

#include "runtime/ClassInfo.h"

// The class names of the game's shipped assets, and their registration as kinds of one C++ class.
class AssetClassNames {
public:
    AssetClassNames() = delete;

    // "assets/fonts/vcr.ttf" with prefix "__ASSET__" → "__ASSET__assets_fonts_vcr_ttf": the id in
    // lower case with every character other than a letter, digit or "_" turned into "_".
    static std::string of(const std::string& prefix, const std::string& assetId);
    // Registers `name` as a subclass of `base` whose construction by name runs `construct` with
    // `binding` (which must outlive the program's classes) as the class's construct binding.
    static void add(const std::string& name, const rt::ClassInfo* base, rt::ClassInfo::Construct construct,
                    const void* binding);
};
