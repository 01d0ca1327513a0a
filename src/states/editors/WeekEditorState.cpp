/*
 * Holds the week record being edited and registers the editor with the runtime.
 */
#include "states/editors/WeekEditorState.h"

#include "backend/WeekData.h"
#include "orb/OrbSubState.h"

// A given record is shared, not copied; null gets a fresh one.
WeekEditorState::WeekEditorState(rt::Ref<rt::Record> week) : weekFile(week ? std::move(week) : WeekData::createWeekFile()) {}

RT_REFLECT(WeekEditorState, "states.editors.WeekEditorState", MusicBeatState) {
    using C = WeekEditorState;
    r.construct([](rt::Args a) { return rt::make<WeekEditorState>(rt::Ref<rt::Record>(a.object<rt::Record>(0))); });
    r.field("weekFile", &C::weekFile);
}
