/*
 * Registers the chart editor for reflection, with a constructor that ignores its arguments and a
 * UI event handler that does nothing.
 */
#include "states/editors/ChartingState.h"

#include "orb/OrbSubState.h"

ChartingState::ChartingState() = default;

void ChartingState::UIEvent(const std::string&, const rt::Value&) {}

RT_REFLECT(ChartingState, "states.editors.ChartingState", MusicBeatState) {
    using C = ChartingState;
    r.construct([](rt::Args) { return rt::make<ChartingState>(); });
    r.method("UIEvent", &C::UIEvent);
}
