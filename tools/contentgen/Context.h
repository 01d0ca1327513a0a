#pragma once

#include <string>

#include "Output.h"

// What every generator step gets: where to write, the font to draw text with and the video encoder.
struct Context {
    Output out;
    std::string boldFont;  // a bold sans-serif TrueType file
    std::string ffmpeg;    // the ffmpeg program
};
