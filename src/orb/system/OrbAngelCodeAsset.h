#pragma once

#include "orb/graphics/frames/bmfont/BMFont.h"

// An AngelCode font source: a parsed XML node, bytes, an asset id or the description text.
class OrbAngelCodeAsset : public rt::Object {
    RT_CLASS(OrbAngelCodeAsset);

public:
    static rt::Ref<BMFont> parse(const rt::Value& source) { return BMFont::parse(source); }
};
