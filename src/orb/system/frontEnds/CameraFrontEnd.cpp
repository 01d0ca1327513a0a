#include "orb/system/frontEnds/CameraFrontEnd.h"

#include "orb/OrbG.h"
#include "orb/OrbGame.h"

CameraFrontEnd::CameraFrontEnd() { OrbCamera::_defaultCameras = list; }

uint32_t CameraFrontEnd::get_bgColor() const {
    auto* camera = list->get(0).as<OrbCamera>();
    return camera ? camera->bgColor : 0xFF000000;
}

uint32_t CameraFrontEnd::set_bgColor(uint32_t color) {
    for (const rt::Value& entry : list->items)
        if (auto* camera = entry.as<OrbCamera>()) camera->bgColor = color;
    return color;
}

void CameraFrontEnd::reset() {
    for (const rt::Value& entry : list->items) {
        auto* camera = entry.as<OrbCamera>();
        if (!camera) continue;
        platform::DisplayObjectContainer* parent = camera->flashSprite->parent();
        if (parent) parent->removeChild(camera->flashSprite.get());
    }
    list->items.clear();
    auto camera = rt::make<OrbCamera>(0, 0, OrbG::width, OrbG::height);
    list->push(rt::Value(camera));
    if (OrbG::game) {
        // Below the input container, so the cursor stays on top.
        OrbGame& game = *OrbG::game;
        const bool hasInput = game._inputContainer->parent() == &game;
        game.addChildAt(camera->flashSprite, hasInput ? game.getChildIndex(game._inputContainer.get()) : game.numChildren());
    }
    OrbG::camera = camera;
    OrbCamera::_defaultCameras = list;
}

void CameraFrontEnd::resize() {
    for (const rt::Value& entry : list->items)
        if (auto* camera = entry.as<OrbCamera>()) camera->onResize();
}

template <class Pass, class F>
void CameraFrontEnd::eachCamera(Pass pass, F fn) {
    rt::Ref<rt::Array> cameras = list;
    for (int32_t i = 0; i < cameras->length(); ++i) {
        auto* camera = cameras->items[static_cast<size_t>(i)].as<OrbCamera>();
        if (camera && camera->exists && pass(*camera)) fn(*camera);
    }
}

namespace {
bool drawn(const OrbCamera& camera) { return camera.visible; }
}  // namespace

void CameraFrontEnd::lock() {
    eachCamera(drawn, [](OrbCamera& camera) {
        camera.clearDrawStack();
        camera.canvas->graphics()->clear();
        camera.fill(camera.bgColor & 0xFFFFFF, camera.useBgAlphaBlending, (camera.bgColor >> 24) / 255.0);
    });
}

void CameraFrontEnd::render() {
    eachCamera(drawn, [](OrbCamera& camera) { camera.render(); });
}

void CameraFrontEnd::unlock() {
    eachCamera(drawn, [](OrbCamera& camera) { camera.drawFX(); });
}

void CameraFrontEnd::update(double elapsed) {
    eachCamera([](const OrbCamera& camera) { return camera.active; }, [elapsed](OrbCamera& camera) { camera.update(elapsed); });
}

RT_REFLECT(CameraFrontEnd, "orb.system.frontEnds.CameraFrontEnd", rt::Object) {
    r.construct([](rt::Args) { return rt::make<CameraFrontEnd>(); });
    r.field("list", &CameraFrontEnd::list);
    r.property("bgColor", &CameraFrontEnd::get_bgColor, &CameraFrontEnd::set_bgColor);
    r.method("reset", &CameraFrontEnd::reset);
    r.method("resize", &CameraFrontEnd::resize);
    r.method("lock", &CameraFrontEnd::lock);
    r.method("render", &CameraFrontEnd::render);
    r.method("unlock", &CameraFrontEnd::unlock);
    r.method("update", &CameraFrontEnd::update);
}
