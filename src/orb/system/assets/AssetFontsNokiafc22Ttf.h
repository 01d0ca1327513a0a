#pragma once

#include <string>

#include "platform/text/Font.h"

// The embedded font of the asset "orb/fonts/nokiafc22.ttf", named "Nokia Cellphone FC Small".
class AssetFontsNokiafc22Ttf : public platform::Font {
    RT_CLASS(AssetFontsNokiafc22Ttf);

public:
    AssetFontsNokiafc22Ttf();

    static std::string resourceName;
    // The full name stored in the font data, which the font has before they are read.
    static constexpr const char* storedName = "Nokia Cellphone FC Small";
};
