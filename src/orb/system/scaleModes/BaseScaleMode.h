#pragma once

#include "orb/math/OrbBasePoint.h"
#include "orb/util/OrbHorizontalAlign.h"
#include "orb/util/OrbVerticalAlign.h"
#include "runtime/Reflect.h"

// Fits the game's logical screen (OrbG.width by OrbG.height) into the window: the size the view
// takes in window pixels, the scale between that size and the logical one, and the offset at
// which the game object sits. This base stretches the view over the whole window.
class BaseScaleMode : public rt::Object {
    RT_CLASS(BaseScaleMode);

public:
    BaseScaleMode();

    rt::Ref<OrbBasePoint> deviceSize;
    rt::Ref<OrbBasePoint> gameSize;
    rt::Ref<OrbBasePoint> scale;
    rt::Ref<OrbBasePoint> offset;
    OrbHorizontalAlign horizontalAlign = OrbHorizontalAlign::CENTER;
    OrbVerticalAlign verticalAlign = OrbVerticalAlign::CENTER;

    // Refits the game into a window of that size.
    void onMeasure(int32_t width, int32_t height);
    virtual void updateGameSize(int32_t width, int32_t height);
    void updateDeviceSize(int32_t width, int32_t height);
    void updateScaleOffset();
    void updateOffsetX();
    void updateOffsetY();
    // Moves the game object to `offset`; nothing before the game exists.
    void updateGamePosition();
    OrbHorizontalAlign set_horizontalAlign(OrbHorizontalAlign value);
    OrbVerticalAlign set_verticalAlign(OrbVerticalAlign value);
};
