#pragma once

#include "orb/system/scaleModes/BaseScaleMode.h"

// Keeps the logical aspect ratio: fits the whole view into the window (bars), or with
// `fillScreen` covers the window and crops.
class RatioScaleMode : public BaseScaleMode {
    RT_CLASS(RatioScaleMode);

public:
    explicit RatioScaleMode(bool fillScreen = false) : fillScreen(fillScreen) {}

    bool fillScreen;

    void updateGameSize(int32_t width, int32_t height) override;
};
