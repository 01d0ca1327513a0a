#pragma once

#include "objects/Character.h"
#include "options/BaseOptionsMenu.h"

// The graphics page: detail, smoothing, shaders, texture caching and the frame rate, with a
// dancing character that previews smoothing while its row is selected.
class GraphicsSettingsSubState : public BaseOptionsMenu {
    RT_CLASS(GraphicsSettingsSubState);

public:
    GraphicsSettingsSubState();

    // Position of the Anti-Aliasing row.
    int32_t antialiasingOption = 0;
    rt::Ref<Character> boyfriend;

    void changeSelection(int32_t change = 0) override;
    // Applies the smoothing setting to the page's own sprites at once.
    void onChangeAntiAliasing();
    // Applies the frame-rate setting, keeping the update rate at or above the draw rate throughout.
    void onChangeFramerate();
};
