#pragma once

// The atlas fixture's texts for content trees: a main symbol showing the two-frame symbol "box"
// ten frames a second, its sprite map and its 4×2 sheet.

#include "../orbanimate/AtlasFixture.h"

struct AtlasTexts : AtlasFixture {
    using AtlasFixture::animationJson;
    using AtlasFixture::sheetPng;
    using AtlasFixture::spriteMapJson;
};
