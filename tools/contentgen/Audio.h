#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Output.h"

// Encodes samples (-1..1, interleaved when stereo) as Ogg Vorbis into a file of the tree.
void writeOgg(const Output& out, const std::string& relative, const std::vector<float>& samples, int channels,
              float quality);
