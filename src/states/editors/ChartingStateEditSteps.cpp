#include "states/editors/ChartingState.h"

// The frame's editing steps; the editing keys and the mouse editing fill them in.
bool ChartingState::updateEditingKeys() { return false; }

void ChartingState::updateMouseEditing() {}
