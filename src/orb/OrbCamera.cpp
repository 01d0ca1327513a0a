#include "orb/OrbCamera.h"

#include "orb/OrbG.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/graphics/frames/OrbFrame.h"
#include "orb/system/scaleModes/BaseScaleMode.h"
#include "platform/geom/ColorTransformObject.h"
#include "platform/geom/PointObject.h"
#include "platform/geom/RectangleObject.h"

rt::Ref<rt::Array> OrbCamera::_defaultCameras;
rt::Ref<OrbDrawQuadsItem> OrbCamera::_storageTilesHead;

namespace {

bool hasRGBMultipliers(const platform::ColorTransform* t) {
    return t && (t->redMultiplier != 1 || t->greenMultiplier != 1 || t->blueMultiplier != 1);
}
bool hasRGBAOffsets(const platform::ColorTransform* t) {
    return t && (t->redOffset != 0 || t->greenOffset != 0 || t->blueOffset != 0 || t->alphaOffset != 0);
}

}  // namespace

OrbCamera::OrbCamera(double x, double y, int32_t width, int32_t height)
    : x(x),
      y(y),
      width(width <= 0 ? OrbG::width : width),
      height(height <= 0 ? OrbG::height : height),
      pixelPerfectRender(OrbG::renderBlit) {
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

void OrbCamera::drawPixels(const OrbFrame* frame, const platform::BitmapData*, const platform::Matrix& matrix,
                           const platform::ColorTransform* transform, std::optional<platform::BlendMode> blend,
                           bool smoothing, const rt::Ref<OrbGraphicsShader>& shader) {
    auto item = startQuadBatch(frame->parent, hasRGBMultipliers(transform), hasRGBAOffsets(transform), blend,
                               smoothing, shader);
    item->addQuad(*frame, matrix, transform);
}

void OrbCamera::copyPixels(const OrbFrame* frame, const platform::BitmapData*, const platform::Rectangle*,
                           const platform::Point& destPoint, const platform::ColorTransform* transform,
                           std::optional<platform::BlendMode> blend, bool smoothing,
                           const rt::Ref<OrbGraphicsShader>& shader) {
    _helperMatrix->identity();
    _helperMatrix->translate(destPoint.x + frame->offset->x, destPoint.y + frame->offset->y);
    auto item = startQuadBatch(frame->parent, hasRGBMultipliers(transform), hasRGBAOffsets(transform), blend,
                               smoothing, shader);
    item->addQuad(*frame, *_helperMatrix, transform);
}

rt::Ref<OrbDrawQuadsItem> OrbCamera::startQuadBatch(const rt::Ref<OrbGraphic>& graphic, bool colored,
                                                    bool hasColorOffsets, std::optional<platform::BlendMode> blend,
                                                    bool smoothing, const rt::Ref<OrbGraphicsShader>& shader) {
    const int32_t blending = OrbDrawBaseItem::blendToInt(blend);
    if (_currentDrawItem && _currentDrawItem->type == OrbDrawItemType::TILES && _headTiles->graphics == graphic &&
        _headTiles->colored == colored && _headTiles->hasColorOffsets == hasColorOffsets &&
        _headTiles->blending == blending && _headTiles->blend == blend && _headTiles->antialiasing == smoothing &&
        _headTiles->shader == shader)
        return _headTiles;

    rt::Ref<OrbDrawQuadsItem> item;
    if (_storageTilesHead) {
        item = _storageTilesHead;
        _storageTilesHead = rt::Ref<OrbDrawQuadsItem>(static_cast<OrbDrawQuadsItem*>(item->nextTyped.get()));
        item->reset();
    } else {
        item = rt::make<OrbDrawQuadsItem>();
    }
    item->graphics = graphic;
    item->antialiasing = smoothing;
    item->colored = colored;
    item->hasColorOffsets = hasColorOffsets;
    item->blending = blending;
    item->blend = blend;
    item->shader = shader;

    item->nextTyped = _headTiles;
    _headTiles = item;
    if (!_headOfDrawStack) _headOfDrawStack = item;
    if (_currentDrawItem) _currentDrawItem->next = item;
    _currentDrawItem = item;
    return item;
}

void OrbCamera::clearDrawStack() {
    // Each quad batch goes to the front of the reuse list, its graphic let go.
    while (rt::Ref<OrbDrawQuadsItem> item = _headTiles) {
        _headTiles = rt::Ref<OrbDrawQuadsItem>(static_cast<OrbDrawQuadsItem*>(item->nextTyped.get()));
        item->reset();
        item->nextTyped = _storageTilesHead;
        _storageTilesHead = item;
    }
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

bool OrbCamera::containsPoint(const rt::Ref<OrbBasePoint>& point, double width, double height) const {
    const OrbBasePoint& p = rt::deref(point);
    const bool contained = p.x + width > viewMarginX && p.x < this->width - viewMarginX && p.y + height > viewMarginY &&
                           p.y < this->height - viewMarginY;
    point->putWeak();
    return contained;
}

bool OrbCamera::containsRect(const rt::Ref<OrbRect>& rect) const {
    const bool contained = rect->x + rect->width > viewMarginX && rect->x < width - viewMarginX &&
                           rect->y + rect->height > viewMarginY && rect->y < height - viewMarginY;
    rect->putWeak();
    return contained;
}

void OrbCamera::destroy() {
    OrbBasic::destroy();
    if (scroll) scroll->put();
    scroll = nullptr;
}

RT_REFLECT(OrbCamera, "orb.OrbCamera", OrbBasic) {
    r.construct([](rt::Args a) { return rt::make<OrbCamera>(a.num(0), a.num(1), a.integer(2), a.integer(3)); });
    r.field("x", &OrbCamera::x);
    r.field("y", &OrbCamera::y);
    r.field("width", &OrbCamera::width);
    r.field("height", &OrbCamera::height);
    r.field("bgColor", &OrbCamera::bgColor);
    r.field("useBgAlphaBlending", &OrbCamera::useBgAlphaBlending);
    r.field("antialiasing", &OrbCamera::antialiasing);
    r.field("flashSprite", &OrbCamera::flashSprite);
    r.field("canvas", &OrbCamera::canvas);
    r.field("filters", &OrbCamera::filters);
    r.field("filtersEnabled", &OrbCamera::filtersEnabled);
    r.field("zoom", &OrbCamera::zoom);
    r.field("initialZoom", &OrbCamera::initialZoom);
    r.field("viewMarginX", &OrbCamera::viewMarginX);
    r.field("viewMarginY", &OrbCamera::viewMarginY);
    r.field("scroll", &OrbCamera::scroll);
    r.field("pixelPerfectRender", &OrbCamera::pixelPerfectRender);
    r.field("_fxFlashColor", &OrbCamera::_fxFlashColor);
    r.field("_fxFlashAlpha", &OrbCamera::_fxFlashAlpha);
    r.field("_fxFadeColor", &OrbCamera::_fxFadeColor);
    r.field("_fxFadeAlpha", &OrbCamera::_fxFadeAlpha);
    r.field("_headOfDrawStack", &OrbCamera::_headOfDrawStack);
    r.field("_currentDrawItem", &OrbCamera::_currentDrawItem);
    r.field("_headTiles", &OrbCamera::_headTiles);
    r.field("_helperMatrix", &OrbCamera::_helperMatrix);
    r.method("fill", &OrbCamera::fill, {true, 1.0});
    r.method("update", &OrbCamera::update);
    r.method("drawPixels", &OrbCamera::drawPixels, {rt::Value(), rt::Value(), false, rt::Value()});
    r.method("copyPixels", &OrbCamera::copyPixels, {rt::Value(), rt::Value(), false, rt::Value()});
    r.method("startQuadBatch", &OrbCamera::startQuadBatch, {false, rt::Value(), false, rt::Value()});
    r.method("clearDrawStack", &OrbCamera::clearDrawStack);
    r.method("render", &OrbCamera::render);
    r.method("drawFX", &OrbCamera::drawFX);
    r.method("onResize", &OrbCamera::onResize);
    r.method("containsRect", &OrbCamera::containsRect);
    r.method("containsPoint", &OrbCamera::containsPoint, {0.0, 0.0});
    r.method("destroy", &OrbCamera::destroy);
    r.staticField("_defaultCameras", &OrbCamera::_defaultCameras);
    r.staticField("_storageTilesHead", &OrbCamera::_storageTilesHead);
    r.staticProperty("defaultCameras", &OrbCamera::_defaultCameras, &OrbCamera::get_defaultCameras,
                     &OrbCamera::set_defaultCameras);
}
