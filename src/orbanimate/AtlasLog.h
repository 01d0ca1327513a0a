#pragma once

#include <string>

// Reports an error of the atlas player through the engine's log; the operation then carries on.
void atlasError(const std::string& message);
