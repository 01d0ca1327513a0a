#pragma once

#include "Context.h"

// The note skin "noteSkins/NOTE_assets" (notes, sustain pieces and ends, receptors with their
// press and confirm frames) and its pixel-stage grids under "pixelUI/".
void writeNoteSkin(const Context& context);

// The hit splashes "noteSplashes/noteSplashes" with their skin file.
void writeNoteSplashes(const Context& context);
