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
    // Whether this press is the open drop-down list's: the pointer is over a shown item of the
    // list, or an item took the press and closed it. A widget the list covers never takes it.
    static bool overOpenList();
    // Said by a drop-down whose item took the press under way.
    static void listTookPress();
};
