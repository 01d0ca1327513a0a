#pragma once

#include "orb/OrbBasic.h"

// A view onto the game world that objects draw to. Here: the default camera list that objects
// without cameras of their own draw to.
class OrbCamera : public OrbBasic {
    RT_CLASS(OrbCamera);

public:
    // The cameras of objects that name none; the camera front end's list, stood in for by a
    // group's cameras while the group draws.
    static rt::Ref<rt::Array> _defaultCameras;

    static rt::Ref<rt::Array> get_defaultCameras() { return _defaultCameras; }
    static rt::Ref<rt::Array> set_defaultCameras(rt::Ref<rt::Array> cameras) { return _defaultCameras = std::move(cameras); }
};
