/*
 * Makes the note splash editor known to the runtime: it is built without arguments, and its
 * `UIEvent` accepts any event and does nothing.
 */
#include "states/editors/NoteSplashEditorState.h"

#include "orb/OrbSubState.h"

NoteSplashEditorState::NoteSplashEditorState() = default;

void NoteSplashEditorState::UIEvent(const std::string&, const rt::Value&) {}

RT_REFLECT(NoteSplashEditorState, "states.editors.NoteSplashEditorState", MusicBeatState) {
    using C = NoteSplashEditorState;
    r.construct([](rt::Args) { return rt::make<NoteSplashEditorState>(); });
    r.method("UIEvent", &C::UIEvent);
}
