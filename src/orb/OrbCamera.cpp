#include "orb/OrbCamera.h"

#include "orb/OrbG.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/graphics/frames/OrbFrame.h"
#include "orb/system/scaleModes/BaseScaleMode.h"
#include "platform/geom/ColorTransformObject.h"
#include "platform/geom/PointObject.h"
#include "platform/geom/RectangleObject.h"
#include "runtime/Error.h"

rt::Ref<rt::Array> OrbCamera::_defaultCameras;
rt::Ref<OrbDrawQuadsItem> OrbCamera::_storageTilesHead;
rt::Ref<OrbDrawTrianglesItem> OrbCamera::_storageTrianglesHead;

namespace {

bool hasRGBMultipliers(const platform::ColorTransform* t) {
    return t && (t->redMultiplier != 1 || t->greenMultiplier != 1 || t->blueMultiplier != 1);
}
bool hasRGBAOffsets(const platform::ColorTransform* t) {
    return t && (t->redOffset != 0 || t->greenOffset != 0 || t->blueOffset != 0 || t->alphaOffset != 0);
}

// What a batch is keyed on: the draws it takes share all of it.
struct BatchKey {
    const rt::Ref<OrbGraphic>& graphic;
    bool smoothing;
    bool colored;
    bool hasColorOffsets;
    std::optional<platform::BlendMode> blend;
    const rt::Ref<OrbGraphicsShader>& shader;
};

// Whether the batch started last is `head`, of the kind, with the key. Only that one item is
// looked at, so draws keep their exact order.
template <class Item>
bool continues(const OrbCamera& camera, const rt::Ref<Item>& head, OrbDrawItemType type, const BatchKey& key) {
    return camera._currentDrawItem && camera._currentDrawItem->type == type && head->graphics == key.graphic &&
           head->antialiasing == key.smoothing && head->colored == key.colored &&
           head->hasColorOffsets == key.hasColorOffsets && head->blending == OrbDrawBaseItem::blendToInt(key.blend) &&
           head->blend == key.blend && head->shader == key.shader;
}

template <class Item>
rt::Ref<Item> nextOf(const Item& item) {
    return rt::Ref<Item>(static_cast<Item*>(item.nextTyped.get()));
}

// Takes an item from the reuse list (reset) or makes one, keys it, and links it at the end of the
// stack as the newest of its kind.
template <class Item>
rt::Ref<Item> startItem(OrbCamera& camera, rt::Ref<Item>& storage, rt::Ref<Item>& head, const BatchKey& key) {
    rt::Ref<Item> item = storage;
    if (item) {
        storage = nextOf(*item);
        item->reset();
    } else {
        item = rt::make<Item>();
    }
    item->graphics = key.graphic;
    item->antialiasing = key.smoothing;
    item->colored = key.colored;
    item->hasColorOffsets = key.hasColorOffsets;
    item->blending = OrbDrawBaseItem::blendToInt(key.blend);
    item->blend = key.blend;
    item->shader = key.shader;

    item->nextTyped = head;
    head = item;
    if (!camera._headOfDrawStack) camera._headOfDrawStack = item;
    if (camera._currentDrawItem) camera._currentDrawItem->next = item;
    camera._currentDrawItem = item;
    return item;
}

// Moves every item of a kind's chain to the front of its reuse list, its graphic let go.
template <class Item>
void releaseAll(rt::Ref<Item>& head, rt::Ref<Item>& storage) {
    while (rt::Ref<Item> item = head) {
        head = nextOf(*item);
        item->reset();
        item->nextTyped = storage;
        storage = item;
    }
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
    const BatchKey key{graphic, smoothing, colored, hasColorOffsets, blend, shader};
    if (continues(*this, _headTiles, OrbDrawItemType::TILES, key)) return _headTiles;
    return startItem(*this, _storageTilesHead, _headTiles, key);
}

void OrbCamera::drawTriangles(const rt::Ref<OrbGraphic>& graphic, std::span<const double> vertices,
                              std::span<const int32_t> indices, std::span<const double> uvtData,
                              std::span<const int32_t> colors, OrbBasePoint* position,
                              std::optional<platform::BlendMode> blend, bool, bool smoothing,
                              const platform::ColorTransform* transform, const rt::Ref<OrbGraphicsShader>& shader) {
    if (!graphic) rt::throwNullReference();  // a batch without a graphic could not render
    _bounds->set(0, 0, width, height);
    const bool colored = !colors.empty() || hasRGBMultipliers(transform);
    auto item = startTrianglesBatch(graphic, smoothing, colored, blend, hasRGBAOffsets(transform), shader);
    item->addTriangles(vertices, indices, uvtData, colors, position, _bounds.get(), transform);
}

rt::Ref<OrbDrawTrianglesItem> OrbCamera::startTrianglesBatch(const rt::Ref<OrbGraphic>& graphic, bool smoothing,
                                                             bool colored, std::optional<platform::BlendMode> blend,
                                                             bool hasColorOffsets,
                                                             const rt::Ref<OrbGraphicsShader>& shader) {
    // Triangle batches key on the blend mode as quad batches do, so a mesh keeps its own.
    const BatchKey key{graphic, smoothing, colored, hasColorOffsets, blend, shader};
    if (continues(*this, _headTriangles, OrbDrawItemType::TRIANGLES, key)) return _headTriangles;
    return startItem(*this, _storageTrianglesHead, _headTriangles, key);
}

rt::Ref<OrbDrawTrianglesItem> OrbCamera::getNewDrawTrianglesItem(const rt::Ref<OrbGraphic>& graphic, bool smoothing,
                                                                 bool colored,
                                                                 std::optional<platform::BlendMode> blend,
                                                                 bool hasColorOffsets,
                                                                 const rt::Ref<OrbGraphicsShader>& shader) {
    return startItem(*this, _storageTrianglesHead, _headTriangles,
                     BatchKey{graphic, smoothing, colored, hasColorOffsets, blend, shader});
}

void OrbCamera::clearDrawStack() {
    releaseAll(_headTiles, _storageTilesHead);
    releaseAll(_headTriangles, _storageTrianglesHead);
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
    r.field("_headTriangles", &OrbCamera::_headTriangles);
    r.field("_bounds", &OrbCamera::_bounds);
    r.method("fill", &OrbCamera::fill, {true, 1.0});
    r.method("update", &OrbCamera::update);
    r.method("drawPixels", &OrbCamera::drawPixels, {rt::Value(), rt::Value(), false, rt::Value()});
    r.method("copyPixels", &OrbCamera::copyPixels, {rt::Value(), rt::Value(), false, rt::Value()});
    r.method("startQuadBatch", &OrbCamera::startQuadBatch, {false, rt::Value(), false, rt::Value()});
    // Script arrays arrive as vectors.
    r.method("drawTriangles",
             [](OrbCamera* camera, const rt::Ref<OrbGraphic>& graphic, const std::vector<double>& vertices,
                const std::vector<int32_t>& indices, const std::vector<double>& uvtData,
                const std::vector<int32_t>& colors, OrbBasePoint* position, std::optional<platform::BlendMode> blend,
                bool repeat, bool smoothing, const platform::ColorTransform* transform,
                const rt::Ref<OrbGraphicsShader>& shader) {
                 camera->drawTriangles(graphic, vertices, indices, uvtData, colors, position, blend, repeat,
                                       smoothing, transform, shader);
             },
             {rt::Value(), rt::Value(), rt::Value(), false, false, rt::Value(), rt::Value()});
    r.method("startTrianglesBatch", &OrbCamera::startTrianglesBatch,
             {false, false, rt::Value(), false, rt::Value()});
    r.method("getNewDrawTrianglesItem", &OrbCamera::getNewDrawTrianglesItem,
             {false, false, rt::Value(), false, rt::Value()});
    r.method("clearDrawStack", &OrbCamera::clearDrawStack);
    r.method("render", &OrbCamera::render);
    r.method("drawFX", &OrbCamera::drawFX);
    r.method("onResize", &OrbCamera::onResize);
    r.method("containsRect", &OrbCamera::containsRect);
    r.method("containsPoint", &OrbCamera::containsPoint, {0.0, 0.0});
    r.method("destroy", &OrbCamera::destroy);
    r.staticField("_defaultCameras", &OrbCamera::_defaultCameras);
    r.staticField("_storageTilesHead", &OrbCamera::_storageTilesHead);
    r.staticField("_storageTrianglesHead", &OrbCamera::_storageTrianglesHead);
    r.staticProperty("defaultCameras", &OrbCamera::_defaultCameras, &OrbCamera::get_defaultCameras,
                     &OrbCamera::set_defaultCameras);
}
