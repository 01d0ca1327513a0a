/*
 * Registers the dialogue portrait editor for reflection, so it can be built by name without
 * arguments; UI events sent to it have no effect.
 */
#include "states/editors/DialogueCharacterEditorState.h"

#include "orb/OrbSubState.h"

DialogueCharacterEditorState::DialogueCharacterEditorState() = default;

void DialogueCharacterEditorState::UIEvent(const std::string&, const rt::Value&) {}

RT_REFLECT(DialogueCharacterEditorState, "states.editors.DialogueCharacterEditorState", MusicBeatState) {
    using C = DialogueCharacterEditorState;
    r.construct([](rt::Args) { return rt::make<DialogueCharacterEditorState>(); });
    r.method("UIEvent", &C::UIEvent);
}
