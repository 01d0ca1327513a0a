#pragma once

#include <string>

#include "platform/text/Font.h"

// The embedded font of the asset "orb/fonts/monsterrat.ttf", named "Monsterrat".
class AssetFontsMonsterratTtf : public platform::Font {
    RT_CLASS(AssetFontsMonsterratTtf);

public:
    AssetFontsMonsterratTtf();

    static std::string resourceName;
    // The full name stored in the font data, which the font has before they are read.
    static constexpr const char* storedName = "Monsterrat";
};
