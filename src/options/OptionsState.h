#pragma once

#include <string>

#include "backend/MusicBeatState.h"
#include "orb/group/OrbTypedGroup.h"
#include "orb/text/OrbText.h"
#include "runtime/Array.h"

// The options list: six entries over a random background, each opening a settings page over the
// list or another screen. Every page that closes makes the settings be saved; back returns to the
// main menu, or to a new play state when the list was opened from the pause menu.
class OptionsState : public MusicBeatState {
    RT_CLASS(OptionsState);

public:
    OptionsState();

    rt::Ref<rt::Array> options;
    rt::Ref<OrbTypedGroup<OrbText>> grpOptions;
    rt::Ref<OrbText> selectorLeft;
    rt::Ref<OrbText> selectorRight;

    // Opened from the pause menu: back leads to a new play state.
    static bool onPlayState;
    static int32_t curSelected;

    void create() override;
    void update(double elapsed) override;
    void closeSubState() override;
    void changeSelection(int32_t change = 0);
    void openSelectedSubstate(const std::string& label);
};
