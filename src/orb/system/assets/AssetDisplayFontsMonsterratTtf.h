#pragma once

#include "platform/text/Font.h"

// The font of the asset "orb/fonts/monsterrat.ttf" as text fields use it, registered at start-up
// under "Monsterrat".
class AssetDisplayFontsMonsterratTtf : public platform::Font {
    RT_CLASS(AssetDisplayFontsMonsterratTtf);

public:
    AssetDisplayFontsMonsterratTtf();
};
