#pragma once

#include "orb/OrbCamera.h"
#include "orb/math/OrbBasePoint.h"

// What the widgets ask of the mouse beyond `OrbG.mouse` itself, without allocating per frame.
struct VorpaUIMouse {
    // The left button is up, including the frame in which it came up.
    static bool leftUp();
    // The pointer's position in the camera's view (null: the default camera), in one point
    // shared by the widgets and valid until the next call.
    static const OrbBasePoint& inView(const rt::Ref<OrbCamera>& camera);
};
