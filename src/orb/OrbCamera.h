#pragma once

#include "orb/OrbBasic.h"
#include "orb/graphics/tile/OrbDrawBaseItem.h"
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
    // Display filters of the camera's sprite, applied each update while `filtersEnabled`.
    rt::Value filters;
    bool filtersEnabled = true;
    // Margins of the visible view inside the camera's size.
    double viewMarginX = 0;
    double viewMarginY = 0;
    // The flash and fade overlays of this frame (32-bit ARGB, alpha 0 to 1).
    uint32_t _fxFlashColor = 0;
    double _fxFlashAlpha = 0;
    uint32_t _fxFadeColor = 0;
    double _fxFadeAlpha = 0;
    // The draw stack of this frame: the batch started first and the one started last.
    rt::Ref<OrbDrawBaseItem> _headOfDrawStack;
    rt::Ref<OrbDrawBaseItem> _currentDrawItem;

    // Paints the visible view, grown by a pixel on every side, with the colour (its low 24 bits)
    // at the given alpha on the canvas graphics; an alpha of 0 paints nothing.
    void fill(uint32_t color, bool blendAlpha = true, double alpha = 1.0);
    // One step: the filters reach the camera's sprite.
    void update(double elapsed) override;
    // Empties the draw stack of the last frame.
    void clearDrawStack();
    // Draws the batches of the stack on the canvas, in the order they were started.
    void render();
    // Paints the flash and then the fade overlay above the frame.
    void drawFX();
    // Follows the game's new size and scale.
    void onResize();
};
