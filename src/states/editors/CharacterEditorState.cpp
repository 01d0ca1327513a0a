/*
 * Keeps the character name and the return flag it is built with and registers the editor for
 * reflection; its UI events do nothing.
 */
#include "states/editors/CharacterEditorState.h"

#include <utility>

#include "orb/OrbSubState.h"

CharacterEditorState::CharacterEditorState(std::string character, bool goToPlayState)
    : _char(std::move(character)), _goToPlayState(goToPlayState) {}

void CharacterEditorState::UIEvent(const std::string&, const rt::Value&) {}

RT_REFLECT(CharacterEditorState, "states.editors.CharacterEditorState", MusicBeatState) {
    using C = CharacterEditorState;
    // Arguments left out fall back to the default character and true, matching the constructor's
    // own defaults.
    r.construct([](rt::Args a) { return rt::make<CharacterEditorState>(a.str(0, Character::DEFAULT_CHARACTER), a.flag(1, true)); });
    r.field("_char", &C::_char);
    r.field("_goToPlayState", &C::_goToPlayState);
    r.method("UIEvent", &C::UIEvent);
}
