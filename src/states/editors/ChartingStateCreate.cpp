/*
 * Passes the state's life cycle and substate calls on to the base class and gives the editor's
 * other operations empty bodies, apart from the quant setter.
 */
#include "orb/OrbSubState.h"
#include "states/editors/ChartingState.h"

void ChartingState::create() { MusicBeatState::create(); }
void ChartingState::destroy() { MusicBeatState::destroy(); }
void ChartingState::openSubState(rt::Ref<OrbSubState> subState) { MusicBeatState::openSubState(subState); }
void ChartingState::closeSubState() { MusicBeatState::closeSubState(); }
void ChartingState::UIEvent(const std::string&, const rt::Value&) {}
void ChartingState::showOutput(const std::string&, bool) {}
void ChartingState::openEditorPlayState() {}
void ChartingState::goToPlayState() {}
// Stores the value first, so updateVortexColor already sees the new one.
int32_t ChartingState::set_curQuant(int32_t value) {
    curQuant = value;
    updateVortexColor();
    return curQuant;
}
void ChartingState::updateVortexColor() {}
void ChartingState::updateUpperBoxBg() {}
void ChartingState::updateGridVisibility() {}
