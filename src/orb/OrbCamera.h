#pragma once

#include "orb/OrbBasic.h"
#include "platform/display/Sprite.h"

// A view onto the game world that objects draw to. Each camera shows its drawing on `canvas`,
// carried on the stage by `flashSprite`.
class OrbCamera : public OrbBasic {
    RT_CLASS(OrbCamera);

public:
    // The cameras of objects that name none; the camera front end's list, stood in for by a
    // group's cameras while the group draws.
    static rt::Ref<rt::Array> _defaultCameras;

    static rt::Ref<rt::Array> get_defaultCameras() { return _defaultCameras; }
    static rt::Ref<rt::Array> set_defaultCameras(rt::Ref<rt::Array> cameras) { return _defaultCameras = std::move(cameras); }

    OrbCamera(double x = 0, double y = 0, int32_t width = 0, int32_t height = 0);

    double x;
    double y;
    int32_t width;
    int32_t height;
    // Background colour, 32-bit ARGB.
    uint32_t bgColor = 0xFF000000;
    bool useBgAlphaBlending = false;
    rt::Ref<platform::Sprite> flashSprite = rt::make<platform::Sprite>();
    rt::Ref<platform::Sprite> canvas = rt::make<platform::Sprite>();

    // Paints the camera's view with the colour (its low 24 bits) at the given alpha.
    void fill(uint32_t color, bool blendAlpha = true, double alpha = 1.0);
    // Follows the game's new size and scale.
    void onResize();
};
