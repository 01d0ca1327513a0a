/*
 * Registers the menu character editor with the runtime under its script name, with a constructor
 * that takes no arguments and a `UIEvent` that ignores its input.
 */
#include "states/editors/MenuCharacterEditorState.h"

#include "orb/OrbSubState.h"

MenuCharacterEditorState::MenuCharacterEditorState() = default;

void MenuCharacterEditorState::UIEvent(const std::string&, const rt::Value&) {}

RT_REFLECT(MenuCharacterEditorState, "states.editors.MenuCharacterEditorState", MusicBeatState) {
    using C = MenuCharacterEditorState;
    r.construct([](rt::Args) { return rt::make<MenuCharacterEditorState>(); });
    r.method("UIEvent", &C::UIEvent);
}
