/*
 * Registers the dialogue editor for reflection, so it can be built by name without arguments; its
 * UI event handler does nothing.
 */
#include "states/editors/DialogueEditorState.h"

#include "orb/OrbSubState.h"

DialogueEditorState::DialogueEditorState() = default;

void DialogueEditorState::UIEvent(const std::string&, const rt::Value&) {}

RT_REFLECT(DialogueEditorState, "states.editors.DialogueEditorState", MusicBeatState) {
    using C = DialogueEditorState;
    r.construct([](rt::Args) { return rt::make<DialogueEditorState>(); });
    r.method("UIEvent", &C::UIEvent);
}
