#include "states/editors/ChartingState.h"

// Steps of the frame that the editing and file operations fill in.
void ChartingState::updateAutoSave(double) {}
