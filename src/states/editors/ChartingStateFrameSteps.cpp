#include "states/editors/ChartingState.h"

// Steps of the frame that the editing and file operations fill in.
bool ChartingState::updateEditingKeys() { return false; }

void ChartingState::updateMouseEditing() {}

void ChartingState::updateAutoSave(double) {}
