#pragma once

#include <cstdint>

#include "backend/MusicBeatState.h"
#include "objects/Alphabet.h"
#include "orb/group/OrbTypedGroup.h"
#include "orb/text/OrbText.h"
#include "runtime/Array.h"

// The editors hub: picks one of the eight editors and the mod folder they work in. Up and down
// choose the editor, left and right the mod folder (applied at once), accept opens the editor,
// back returns to the main menu.
class MasterEditorMenu : public MusicBeatState {
    RT_CLASS(MasterEditorMenu);

public:
    MasterEditorMenu();

    // The entries' texts, in the order of the list.
    rt::Ref<rt::Array> options;
    rt::Ref<OrbTypedGroup<Alphabet>> grpTexts;
    // Entry 0 is null (no mod folder), then the mod folders in the mods list's order.
    rt::Ref<rt::Array> directories;
    int32_t curSelected = 0;
    int32_t curDirectory = 0;
    rt::Ref<OrbText> directoryTxt;

    void update(double elapsed) override;
    void create() override;
    void changeSelection(int32_t change = 0);
    void changeDirectory(int32_t change = 0);

private:
    // Opens the editor of the selected entry.
    void openSelected();
};
