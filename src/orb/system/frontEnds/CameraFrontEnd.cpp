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

RT_REFLECT(CameraFrontEnd, "orb.system.frontEnds.CameraFrontEnd", rt::Object) {
    r.construct([](rt::Args) { return rt::make<CameraFrontEnd>(); });
    r.field("list", &CameraFrontEnd::list);
    r.property("bgColor", &CameraFrontEnd::get_bgColor, &CameraFrontEnd::set_bgColor);
    r.method("reset", &CameraFrontEnd::reset);
    r.method("resize", &CameraFrontEnd::resize);
}
