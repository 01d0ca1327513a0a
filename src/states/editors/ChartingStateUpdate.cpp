/*
 * Hands each frame straight to the base state, adding nothing.
 */
#include "states/editors/ChartingState.h"

void ChartingState::update(double elapsed) { MusicBeatState::update(elapsed); }
