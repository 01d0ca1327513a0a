/*
 * Builds the stage editor from a stage name and an optional cached stage value, and exposes both
 * to the runtime.
 */
#include "states/editors/StageEditorState.h"

#include <utility>

#include "orb/OrbSubState.h"

StageEditorState::StageEditorState(std::optional<std::string> stageName, rt::Value cachedJson)
    : stageJson(std::move(cachedJson)), lastLoadedStage(stageName.value_or("stage")) {}

void StageEditorState::UIEvent(const std::string&, const rt::Value&) {}

RT_REFLECT(StageEditorState, "states.editors.StageEditorState", MusicBeatState) {
    using C = StageEditorState;
    // A missing first argument becomes an empty optional, which the constructor turns into the
    // name "stage".
    r.construct([](rt::Args a) { return rt::make<StageEditorState>(a.has(0) ? std::optional<std::string>(a.str(0)) : std::nullopt, a.value(1)); });
    r.field("stageJson", &C::stageJson);
    r.field("lastLoadedStage", &C::lastLoadedStage);
    r.method("UIEvent", &C::UIEvent);
}
