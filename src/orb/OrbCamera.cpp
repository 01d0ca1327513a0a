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
    if (alpha == 0) return;
    const auto& graphics = canvas->graphics();
    graphics->beginFill(color & 0xFFFFFF, alpha);
    graphics->drawRect(viewMarginX - 1, viewMarginY - 1, width - 2 * viewMarginX + 2, height - 2 * viewMarginY + 2);
    graphics->endFill();
}

void OrbCamera::update(double) { flashSprite->filters = filtersEnabled ? filters : rt::Value(); }

void OrbCamera::clearDrawStack() {
    _headOfDrawStack = nullptr;
    _currentDrawItem = nullptr;
}

void OrbCamera::render() {
    for (rt::Ref<OrbDrawBaseItem> item = _headOfDrawStack; item; item = item->next) item->render(this);
}

void OrbCamera::drawFX() {
    // An overlay colour without an alpha byte counts as opaque.
    const auto overlay = [this](uint32_t color, double alpha) {
        if (alpha <= 0) return;
        const uint32_t a = (color >> 24) ? (color >> 24) : 255;
        fill(color & 0xFFFFFF, true, a * alpha / 255);
    };
    overlay(_fxFlashColor, _fxFlashAlpha);
    overlay(_fxFadeColor, _fxFadeAlpha);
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
    r.field("filters", &OrbCamera::filters);
    r.field("filtersEnabled", &OrbCamera::filtersEnabled);
    r.field("viewMarginX", &OrbCamera::viewMarginX);
    r.field("viewMarginY", &OrbCamera::viewMarginY);
    r.field("_fxFlashColor", &OrbCamera::_fxFlashColor);
    r.field("_fxFlashAlpha", &OrbCamera::_fxFlashAlpha);
    r.field("_fxFadeColor", &OrbCamera::_fxFadeColor);
    r.field("_fxFadeAlpha", &OrbCamera::_fxFadeAlpha);
    r.field("_headOfDrawStack", &OrbCamera::_headOfDrawStack);
    r.field("_currentDrawItem", &OrbCamera::_currentDrawItem);
    r.method("fill", &OrbCamera::fill, {true, 1.0});
    r.method("update", &OrbCamera::update);
    r.method("clearDrawStack", &OrbCamera::clearDrawStack);
    r.method("render", &OrbCamera::render);
    r.method("drawFX", &OrbCamera::drawFX);
    r.method("onResize", &OrbCamera::onResize);
    r.staticField("_defaultCameras", &OrbCamera::_defaultCameras);
    r.staticProperty("defaultCameras", &OrbCamera::_defaultCameras, &OrbCamera::get_defaultCameras,
                     &OrbCamera::set_defaultCameras);
}
