#pragma once

#include "platform/text/Font.h"

// The font of the asset "orb/fonts/nokiafc22.ttf" as text fields use it, registered at start-up
// under "Nokia Cellphone FC Small".
class AssetDisplayFontsNokiafc22Ttf : public platform::Font {
    RT_CLASS(AssetDisplayFontsNokiafc22Ttf);

public:
    AssetDisplayFontsNokiafc22Ttf();
};
