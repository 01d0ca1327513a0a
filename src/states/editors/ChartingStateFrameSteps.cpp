#include "states/editors/ChartingState.h"

// Steps of the frame that the editing operations fill in.
bool ChartingState::updateEditingKeys() { return false; }

void ChartingState::updateMouseEditing() {}
