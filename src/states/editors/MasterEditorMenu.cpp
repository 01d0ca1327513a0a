#include "states/editors/MasterEditorMenu.h"

#include "orb/OrbSubState.h"

MasterEditorMenu::MasterEditorMenu() = default;

RT_REFLECT(MasterEditorMenu, "states.editors.MasterEditorMenu", MusicBeatState) {
    r.construct([](rt::Args) { return rt::make<MasterEditorMenu>(); });
}
