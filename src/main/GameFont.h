#pragma once

#include <string>
#include <vector>

#include "platform/text/Font.h"
#include "runtime/Reflect.h"

// One of the game's fonts: a font file under the asset root, known by a fixed family name
// whatever the file calls itself. Each font is also reachable by name as its own asset class
// (the path font "__ASSET__assets_fonts_vcr_ttf" and its display wrapper
// "__ASSET__OPENFL__assets_fonts_vcr_ttf", for instance).
class GameFont : public platform::Font {
    RT_CLASS(GameFont);

public:
    struct File {
        const char* assetId;  // "assets/fonts/vcr.ttf"
        const char* family;   // "VCR OSD Mono"
    };
    // The eight fonts, in the order they are registered at start-up.
    static const std::vector<File>& files();

    // Reads `file` from the asset root (which ends with a separator) when its data are first
    // needed: most screens show one of the fonts or none, and a text finds its font by name in
    // the registry, so the asset's own instance is rarely read at all.
    GameFont(const std::string& root, const File& file);

    // Makes each font once and registers it with the text fields' font registry.
    static void registerAll(const std::string& root);
    // The root that fonts made by class name read from; set by `registerAll`.
    static std::string root;
};
