#pragma once

#include "orb/OrbCamera.h"
#include "orb/util/OrbSignal1.h"
#include "platform/geom/Rectangle.h"

// The game's cameras (`OrbG.cameras`): their list in stacking order, the default draw targets
// (`defaults`, every object's default cameras), the replacement of all cameras at a state switch,
// effects sent to every camera, and the per-step and per-frame camera duties of the game loop.
class CameraFrontEnd : public rt::Object {
    RT_CLASS(CameraFrontEnd);

public:
    CameraFrontEnd();

    // Every camera in the order of adding, the first at the bottom; a camera's `ID` is its index.
    rt::Ref<rt::Array> list = rt::make<rt::Array>();
    // The cameras that objects naming none draw to.
    rt::Ref<rt::Array> defaults = rt::make<rt::Array>();
    rt::Ref<OrbSignal1> cameraAdded = rt::make<OrbSignal1>();
    rt::Ref<OrbSignal1> cameraRemoved = rt::make<OrbSignal1>();
    // Sent by a camera whose width, height or scale changed.
    rt::Ref<OrbSignal1> cameraResized = rt::make<OrbSignal1>();
    // Blitting path only: lock each camera's buffer while drawing.
    bool useBufferLocking = false;
    platform::Rectangle _cameraRect;

    // Puts the camera's sprite on the game below the input container, appends it to `list` (and
    // to `defaults` when asked) and gives it its index as `ID`.
    OrbCamera* add(const rt::Ref<OrbCamera>& camera, bool defaultDrawTarget = true);
    // Takes the camera off the game, `list` and `defaults`; renumbers the rest on the tile path.
    // A camera not in `list` only gets a warning.
    void remove(const rt::Ref<OrbCamera>& camera, bool destroy = true);
    // Destroys every camera, then adds the given one (a new one of the game's size when null) as
    // the only default draw target and `OrbG.camera`.
    void reset(rt::Ref<OrbCamera> newCamera = nullptr);
    void setDefaultDrawTarget(const rt::Ref<OrbCamera>& camera, bool value);
    void flash(uint32_t color = 0xFFFFFFFF, double duration = 1, const rt::Value& onComplete = {}, bool force = false);
    void fade(uint32_t color = 0xFF000000, double duration = 1, bool fadeIn = false, const rt::Value& onComplete = {},
              bool force = false);
    void shake(double intensity = 0.05, double duration = 0.5, const rt::Value& onComplete = {}, bool force = true,
               std::optional<int32_t> axes = std::nullopt);
    // `OrbG.camera`'s background, or opaque black without it.
    uint32_t get_bgColor() const;
    // Gives every camera the colour.
    uint32_t set_bgColor(uint32_t color);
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
