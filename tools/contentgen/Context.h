#pragma once

#include <string>

#include "Output.h"

// What every generator step gets: where to write and the font files to draw text with.
struct Context {
    Output out;
    std::string boldFont;  // a bold sans-serif TrueType file
};
