#include "orb/OrbCamera.h"

#include "orb/OrbG.h"
#include "orb/system/scaleModes/BaseScaleMode.h"

rt::Ref<rt::Array> OrbCamera::_defaultCameras;

OrbCamera::OrbCamera(double x, double y, int32_t width, int32_t height)
    : x(x), y(y), width(width <= 0 ? OrbG::width : width), height(height <= 0 ? OrbG::height : height) {
    flashSprite->addChild(canvas);
    onResize();
}

void OrbCamera::fill(uint32_t color, bool, double alpha) {
    const auto& graphics = canvas->graphics();
    graphics->beginFill(color & 0xFFFFFF, alpha);
    graphics->drawRect(0, 0, width, height);
    graphics->endFill();
}

void OrbCamera::onResize() {
    const double sx = OrbG::scaleMode ? OrbG::scaleMode->scale->x : 1;
    const double sy = OrbG::scaleMode ? OrbG::scaleMode->scale->y : 1;
    flashSprite->x = x * sx;
    flashSprite->y = y * sy;
    flashSprite->scaleX = sx;
    flashSprite->scaleY = sy;
}

RT_REFLECT(OrbCamera, "orb.OrbCamera", OrbBasic) {
    r.construct([](rt::Args a) { return rt::make<OrbCamera>(a.num(0), a.num(1), a.integer(2), a.integer(3)); });
    r.field("x", &OrbCamera::x);
    r.field("y", &OrbCamera::y);
    r.field("width", &OrbCamera::width);
    r.field("height", &OrbCamera::height);
    r.field("bgColor", &OrbCamera::bgColor);
    r.field("useBgAlphaBlending", &OrbCamera::useBgAlphaBlending);
    r.field("flashSprite", &OrbCamera::flashSprite);
    r.field("canvas", &OrbCamera::canvas);
    r.method("fill", &OrbCamera::fill, {true, 1.0});
    r.method("onResize", &OrbCamera::onResize);
    r.staticField("_defaultCameras", &OrbCamera::_defaultCameras);
    r.staticProperty("defaultCameras", &OrbCamera::_defaultCameras, &OrbCamera::get_defaultCameras,
                     &OrbCamera::set_defaultCameras);
}
