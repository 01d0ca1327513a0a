#pragma once

#include "Context.h"

// The play screen's pictures: countdown words, judgement words, combo digits and the bars'
// frames, with their pixel-stage versions under "pixelUI/".
void writeHud(const Context& context);
