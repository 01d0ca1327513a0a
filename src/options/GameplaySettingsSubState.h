#pragma once

#include "options/BaseOptionsMenu.h"

// The gameplay page: scroll direction and layout, ghost tapping, automatic pausing, the reset key,
// hold notes, the hit-sound volume, the rating offset, the hit windows and the safe frames.
class GameplaySettingsSubState : public BaseOptionsMenu {
    RT_CLASS(GameplaySettingsSubState);

public:
    GameplaySettingsSubState();

    // Applies automatic pausing to the running game at once.
    void onChangeAutoPause();
    // Plays the hit sound at the volume just chosen.
    void onChangeHitsoundVolume();
};
