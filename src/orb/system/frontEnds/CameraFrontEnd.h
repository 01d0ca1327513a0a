#pragma once

#include "orb/OrbCamera.h"

// The game's cameras (`OrbG.cameras`); its list is the default camera list of every object.
class CameraFrontEnd : public rt::Object {
    RT_CLASS(CameraFrontEnd);

public:
    CameraFrontEnd();

    rt::Ref<rt::Array> list = rt::make<rt::Array>();

    // The first camera's background, or opaque black without cameras.
    uint32_t get_bgColor() const;
    // Gives every camera the colour.
    uint32_t set_bgColor(uint32_t color);
    // Back to one default camera of the game's size, which becomes `OrbG.camera`.
    void reset();
    void resize();
    // The per-frame steps over the cameras that exist and are visible: clear and fill the
    // background, draw the stacks, add the overlays.
    void lock();
    void render();
    void unlock();
    // Steps every camera that exists and is active.
    void update(double elapsed);

private:
    template <class Pass, class F>
    void eachCamera(Pass pass, F fn);
};
