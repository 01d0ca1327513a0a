/*
 * Keeps the cameras in two arrays, `list` for all of them and `defaults` for the draw targets, and
 * runs the game loop's camera work over the first. `add` and `remove` bring the display list and
 * both arrays up to date before they dispatch their signals, and `reset` is built from these two.
 * The `defaults` array is shared with `OrbCamera::_defaultCameras`, so it is edited in place. A
 * frame goes through `lock`, `render` and `unlock` in that order; `render` has work on the tile
 * path only, since blitting cameras are filled and drawn into directly.
 */
#include "orb/system/frontEnds/CameraFrontEnd.h"

#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/OrbSprite.h"
#include "orb/system/frontEnds/LogFrontEnd.h"
#include "runtime/EntriesOf.h"

namespace {

// The index of the camera in the array (by identity), or -1.
int32_t indexOf(const rt::Array& cameras, const OrbCamera* camera) {
    for (size_t i = 0; i < cameras.items.size(); ++i)
        if (cameras.items[i].as<OrbCamera>() == camera) return static_cast<int32_t>(i);
    return -1;
}

// The cameras of the list, which a script may have taken away (a null reference, which the game
// mends) or filled with what is no camera (left out).
rt::EntriesOf<OrbCamera> listed(const rt::Ref<rt::Array>& list) { return rt::entriesOf<OrbCamera>(&rt::deref(list)); }

// Can throw: the log raises the message as an error when the WARNING style has `throwException`
// set. Callers therefore warn before they have changed anything.
void warnOnce(const char* message) { OrbG::log->advanced(rt::Value(std::string(message)), LogStyle::WARNING, true); }

}  // namespace

// Both names now refer to one array, so a later push or erase in `defaults` is seen through the
// static without another assignment.
CameraFrontEnd::CameraFrontEnd() { OrbCamera::_defaultCameras = defaults; }

OrbCamera* CameraFrontEnd::add(const rt::Ref<OrbCamera>& camera, bool defaultDrawTarget) {
    OrbCamera& added = rt::deref(camera);
    if (OrbG::game) {
        // Below the input container, so the cursor stays on top.
        OrbGame& game = *OrbG::game;
        // Only a direct child of the game has a usable index there, so the parent is checked
        // before `getChildIndex` is called.
        const bool hasInput = game._inputContainer->parent() == &game;
        // Inserting at the container's own index moves the container up by one: with the container
        // at 3, the camera takes 3 and the container 4. The next camera then lands above this one,
        // which keeps the display in list order.
        game.addChildAt(added.flashSprite, hasInput ? game.getChildIndex(game._inputContainer.get()) : game.numChildren());
    }
    list->push(rt::Value(camera));
    if (defaultDrawTarget) defaults->push(rt::Value(camera));
    added.ID = list->length() - 1;
    // Dispatched last, so listeners find the camera listed and numbered.
    cameraAdded->dispatch1(rt::Value(camera));
    return camera.get();
}

void CameraFrontEnd::remove(const rt::Ref<OrbCamera>& camera, bool destroy) {
    // The position is searched for rather than read from `ID`, which is not renumbered on the
    // blitting path. Null is turned away first because an entry that is no camera also reads as
    // null in `indexOf` and would match.
    const int32_t index = camera ? indexOf(*list, camera.get()) : -1;
    if (index < 0) {
        warnOnce("OrbG.cameras.remove(): The camera you attempted to remove is not a part of the game.");
        return;
    }
    if (OrbG::game && camera->flashSprite && camera->flashSprite->parent() == OrbG::game.get())
        OrbG::game->removeChild(camera->flashSprite.get());
    list->items.erase(list->items.begin() + index);
    // A camera need not be a default draw target, so a miss here is normal.
    if (const int32_t d = indexOf(*defaults, camera.get()); d >= 0) defaults->items.erase(defaults->items.begin() + d);
    // Closes the gap in the numbering: taking ID 0 out of 0, 1, 2 leaves the others as 0 and 1.
    // Without `renderTile` they keep 1 and 2.
    if (OrbG::renderTile)
        for (size_t i = 0; i < list->items.size(); ++i)
            if (auto* left = list->items[i].as<OrbCamera>()) left->ID = static_cast<int32_t>(i);
    if (destroy) camera->destroy();
    // Comes after the destruction, so with `destroy` set the listeners receive a camera that is
    // already destroyed.
    cameraRemoved->dispatch1(rt::Value(camera));
}

void CameraFrontEnd::reset(rt::Ref<OrbCamera> newCamera) {
    // The camera to add is kept alive if it is still listed: a destroyed camera has no display.
    // What a script put in the list that is no camera is taken out with it.
    while (list->length() > 0) {
        // Holds its own reference, since `remove` erases the list entry and still uses the camera
        // afterwards.
        const rt::Ref<OrbCamera> first(list->items.front().as<OrbCamera>());
        // With a null `newCamera` the comparison is true for each listed camera, so all of them
        // are destroyed.
        if (first) remove(first, first != newCamera);
        else list->items.erase(list->items.begin());
    }
    // Also drops default targets that were never in `list`, which `remove` would not have reached.
    // Clearing keeps the array object itself.
    defaults->items.clear();
    if (!newCamera) newCamera = rt::make<OrbCamera>(0, 0, OrbG::width, OrbG::height);
    add(newCamera);
    // Set after `add`, so `cameraAdded` listeners still see the former `OrbG::camera`.
    OrbG::camera = newCamera;
    newCamera->ID = 0;
    // Shares the array again, in case `defaults` was given a different one since construction.
    OrbCamera::_defaultCameras = defaults;
}

void CameraFrontEnd::setDefaultDrawTarget(const rt::Ref<OrbCamera>& camera, bool value) {
    if (indexOf(*list, camera.get()) < 0) {
        warnOnce("OrbG.cameras.setDefaultDrawTarget(): The specified camera is not a part of the game.");
        return;
    }
    // The present state is looked up first, so setting the same value twice neither adds a
    // duplicate nor erases anything.
    const int32_t index = indexOf(*defaults, camera.get());
    if (value && index < 0) defaults->push(rt::Value(camera));
    else if (!value && index >= 0) defaults->items.erase(defaults->items.begin() + index);
}

// Every listed camera gets the same `onComplete`, so with several cameras it may be called more
// than once.
void CameraFrontEnd::flash(uint32_t color, double duration, const rt::Value& onComplete, bool force) {
    for (OrbCamera& camera : listed(list)) camera.flash(color, duration, onComplete, force);
}

void CameraFrontEnd::fade(uint32_t color, double duration, bool fadeIn, const rt::Value& onComplete, bool force) {
    for (OrbCamera& camera : listed(list)) camera.fade(color, duration, fadeIn, onComplete, force);
}

void CameraFrontEnd::shake(double intensity, double duration, const rt::Value& onComplete, bool force,
                           std::optional<int32_t> axes) {
    for (OrbCamera& camera : listed(list)) camera.shake(intensity, duration, onComplete, force, axes);
}

uint32_t CameraFrontEnd::get_bgColor() const { return OrbG::camera ? OrbG::camera->bgColor : 0xFF000000; }

// Writes to the listed cameras, while the getter reads `OrbG::camera`; the two agree only while
// that camera is in `list`.
uint32_t CameraFrontEnd::set_bgColor(uint32_t color) {
    for (OrbCamera& camera : listed(list)) camera.bgColor = color;
    return color;
}

void CameraFrontEnd::resize() {
    for (OrbCamera& camera : listed(list)) camera.onResize();
}

// Shared walk of `lock`, `unlock` and `update`: `pass` selects among the cameras that exist, and
// `fn` runs inside `madeBy.work`. The `settling` object lives for the whole walk, not for one
// camera.
template <class Pass, class F>
void CameraFrontEnd::eachCamera(Pass pass, F fn) {
    // Each camera's work is for the script that changed it lately or made it (rt::MadeBy).
    const rt::ScriptLoad::Settling settling;
    for (OrbCamera& camera : listed(list))
        if (camera.exists && pass(camera)) camera.madeBy.work([&] { fn(camera); });
}

namespace {
bool drawn(const OrbCamera& camera) { return camera.visible; }
}  // namespace

void CameraFrontEnd::lock() {
    eachCamera(drawn, [this](OrbCamera& camera) {
        if (OrbG::renderBlit) {
            camera.checkResize();
            if (useBufferLocking) camera.buffer->lock();
            camera.fill(camera.bgColor, camera.useBgAlphaBlending);
            camera.screen->dirty = true;
            return;
        }
        // The draw stack and the canvas keep their contents between frames, so both are emptied
        // before the new background goes in.
        camera.clearDrawStack();
        camera.canvas->graphics()->clear();
        // The tile path wants colour and alpha apart: 0x80112233 becomes colour 0x112233 with
        // alpha 128 / 255, about 0.5. The blitting path above passes the whole value.
        camera.fill(camera.bgColor & 0xFFFFFF, camera.useBgAlphaBlending, (camera.bgColor >> 24) / 255.0);
    });
}

void CameraFrontEnd::render() {
    // Blitting cameras hold their pixels already. What a camera renders is what everything drew
    // into it: its maker's work, whoever changed the camera.
    if (!OrbG::renderTile) return;
    const rt::ScriptLoad::Settling settling;
    // Written out instead of using `eachCamera`, whose `work` call would not name the maker. The
    // `stopped` check and the `Working` scope take its place, and the scope ends before the next
    // camera.
    for (OrbCamera& camera : listed(list))
        if (camera.exists && drawn(camera) && !camera.madeBy.stopped()) {
            const rt::ScriptLoad::Working working(camera.madeBy.maker());
            camera.render();
        }
}

void CameraFrontEnd::unlock() {
    // The overlays are drawn on both paths, and before the unlock, so that a locked buffer is
    // still locked while they go in.
    eachCamera(drawn, [this](OrbCamera& camera) {
        camera.drawFX();
        if (!OrbG::renderBlit) return;
        if (useBufferLocking) camera.buffer->unlock();
        camera.screen->dirty = true;
    });
}

// Selects by `active` and not by `visible`, so a hidden camera keeps updating.
void CameraFrontEnd::update(double elapsed) {
    eachCamera([](const OrbCamera& camera) { return camera.active; }, [elapsed](OrbCamera& camera) { camera.update(elapsed); });
}

// Default arguments do not travel with a member function pointer, so they are repeated in the
// braces for the trailing parameters. They must be kept equal to those in the class declaration.
RT_REFLECT(CameraFrontEnd, "orb.system.frontEnds.CameraFrontEnd", rt::Object) {
    r.construct([](rt::Args) { return rt::make<CameraFrontEnd>(); });
    r.field("list", &CameraFrontEnd::list);
    r.field("defaults", &CameraFrontEnd::defaults);
    r.property("bgColor", &CameraFrontEnd::get_bgColor, &CameraFrontEnd::set_bgColor);
    r.field("cameraAdded", &CameraFrontEnd::cameraAdded);
    r.field("cameraRemoved", &CameraFrontEnd::cameraRemoved);
    r.field("cameraResized", &CameraFrontEnd::cameraResized);
    r.field("useBufferLocking", &CameraFrontEnd::useBufferLocking);
    r.field("_cameraRect", &CameraFrontEnd::_cameraRect);
    r.method("add", &CameraFrontEnd::add, {true});
    r.method("remove", &CameraFrontEnd::remove, {true});
    r.method("reset", &CameraFrontEnd::reset, {rt::Value()});
    r.method("setDefaultDrawTarget", &CameraFrontEnd::setDefaultDrawTarget);
    // The cast keeps the bits: 0xFFFFFFFF is held as the signed value -1.
    r.method("flash", &CameraFrontEnd::flash, {rt::Value(static_cast<int32_t>(0xFFFFFFFFu)), 1.0, rt::Value(), false});
    r.method("fade", &CameraFrontEnd::fade, {rt::Value(static_cast<int32_t>(0xFF000000u)), 1.0, false, rt::Value(), false});
    r.method("shake", &CameraFrontEnd::shake, {0.05, 0.5, rt::Value(), true, rt::Value()});
    r.method("resize", &CameraFrontEnd::resize);
    r.method("lock", &CameraFrontEnd::lock);
    r.method("render", &CameraFrontEnd::render);
    r.method("unlock", &CameraFrontEnd::unlock);
    r.method("update", &CameraFrontEnd::update);
}
