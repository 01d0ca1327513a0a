// OrbAnimate: walking the current instance's element tree into quads on the cameras.
#include <algorithm>
#include <cmath>

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orbanimate/animate/ButtonEvent.h"
#include "runtime/EntriesOf.h"
#include "runtime/Maps.h"
#include "runtime/Numbers.h"
#include "runtime/Record.h"
#include "orbanimate/OrbAnimate.h"
#include "orbanimate/animate/OrbLayer.h"
#include "platform/display/BoundsAccumulator.h"
#include "platform/display/GraphicsBounds.h"
#include "platform/filters/BitmapFilter.h"

namespace {

// The bounding box of (0, 0, width, height) under the matrix.
platform::Rectangle boundsUnder(double width, double height, const platform::Matrix& m) {
    // Transforms all four corners and keeps the extremes, because rotation or a negative scale can
    // make any corner the outermost. A 10 by 20 box turned a quarter (a 0, b 1, c -1, d 0) gives x
    // values 0, 0, -20, -20 and y values 0, 10, 0, 10, so the result is {-20, 0, 20, 10}.
    const double xs[4] = {m.tx, m.tx + m.a * width, m.tx + m.c * height, m.tx + m.a * width + m.c * height};
    const double ys[4] = {m.ty, m.ty + m.b * width, m.ty + m.d * height, m.ty + m.b * width + m.d * height};
    const auto [minX, maxX] = std::minmax_element(xs, xs + 4);
    const auto [minY, maxY] = std::minmax_element(ys, ys + 4);
    return {*minX, *minY, *maxX - *minX, *maxY - *minY};
}

// A rectangle without area counts as nothing rather than as a point, so a union can start from an
// empty rectangle without pulling in (0, 0). Uniting {0, 0, 10, 10} with {20, 5, 10, 10} gives {0,
// 0, 30, 15}.
platform::Rectangle unite(const platform::Rectangle& a, const platform::Rectangle& b) {
    if (a.width <= 0 || a.height <= 0) return b;
    if (b.width <= 0 || b.height <= 0) return a;
    const double left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    return {left, top, std::max(a.right(), b.right()) - left, std::max(a.bottom(), b.bottom()) - top};
}

// The bounds of recorded drawing under the matrix; empty when nothing was drawn.
platform::Rectangle boundsOf(const platform::Graphics& drawing, const platform::Matrix& matrix) {
    platform::BoundsAccumulator bounds;
    platform::addGraphicsBounds(drawing, matrix, bounds);
    return bounds.rect();
}

}  // namespace

// Walks the tree once from the current instance, then takes the sprite's size from the union of
// what was drawn. The size is therefore a result of drawing, and code that reads it earlier in a
// frame sees the previous draw's value.
void OrbAnimate::draw() {
    _matrix->identity();
    // Mirroring negates the axis and then shifts by the width, so the picture stays in the same
    // box: at width 100 a point at 30 lands at 70. The width used is the one held before this draw
    // measures its own.
    if (flipX) {
        _matrix->a *= -1;
        _matrix->tx += get_width();
    }
    if (flipY) {
        _matrix->d *= -1;
        _matrix->ty += get_height();
    }
    // limbOnScreen only ever grows this union, so it has to start empty on each draw.
    _bounds = {};
    const platform::ColorTransform color = colorTransform ? platform::ColorTransform(*colorTransform)
                                                          : platform::ColorTransform();
    parseElement(anim ? anim->curInstance.get() : nullptr, *_matrix, color, nullptr, get_cameras());
    set_width(_bounds.width);
    set_height(_bounds.height);
    // Bounds of no number (a script's NaN or infinite position or scale) saturate: NaN counts as 0.
    frameWidth = rt::saturate<int32_t>(std::floor(_bounds.width + 0.5));
    frameHeight = rt::saturate<int32_t>(std::floor(_bounds.height + 0.5));
    relativeX = _bounds.x - x;
    relativeY = _bounds.y - y;
    if (showPivot && _pivot && _indicator) {
        const platform::Matrix atOrigin{1, 0, 0, 1, origin->x - _pivot->frame->width / 2,
                                        origin->y - _pivot->frame->height / 2};
        drawLimb(_pivot.get(), atOrigin, nullptr, false, platform::BlendMode::NORMAL, get_cameras());
        drawLimb(_indicator.get(), {1, 0, 0, 1, -_indicator->frame->width / 2, -_indicator->frame->height / 2}, nullptr,
                 false, platform::BlendMode::NORMAL, get_cameras());
        // The markers' draws leave the size at the indicator's screen rectangle.
        set_width(_limb.width);
        set_height(_limb.height);
        frameWidth = rt::saturate<int32_t>(_limb.width);
        frameHeight = rt::saturate<int32_t>(_limb.height);
    }
}

// Recursive step of the walk. A bitmap element ends in one drawLimb call; a symbol element either
// draws through its cached bitmap or visits its layers and calls this again for their children.
// With a pass the same walk records into an off-screen camera instead.
void OrbAnimate::parseElement(OrbElement* element, const platform::Matrix& parentMatrix,
                              const platform::ColorTransform& parentColor, const FilterPass* pass,
                              const rt::Ref<rt::Array>& cameras) {
    if (!element || !element->visible || !anim->symbolDictionary) return;
    const bool main = element == anim->curInstance.get();
    const bool skip = anim->metadata && anim->metadata->skipFilters;
    platform::Matrix& mat = element->_matrix;
    // The element's own matrix applies first, then its x and y offset, then everything enclosing
    // it. The result is rebuilt from the source matrix on each visit, so nothing accumulates
    // between frames.
    mat = *element->matrix;
    mat.translate(element->x, element->y);
    mat.concat(parentMatrix);
    platform::ColorTransform& col = element->_color;
    col = parentColor;

    OrbSymbol* symbol = nullptr;
    if (element->symbol && element->symbol->name) symbol = anim->symbolNamed(*element->symbol->name);
    if (element->bitmap) {
        const rt::Ref<OrbFrame> frame = frames ? frames->getByName(*element->bitmap) : nullptr;
        drawLimb(frame.get(), mat, &col, pass != nullptr, platform::BlendMode::NORMAL, cameras);
        return;
    }
    if (!symbol) return;
    SymbolParameters& parameters = *element->symbol;
    // True when this element is the one being rendered into its own cache. Without this test the
    // cached branch below would call drawCachedInstance again from inside itself without end.
    const bool ownPass = pass && pass->instance == element;
    // The sprite's `filters` only force caching of the current instance; nested instances go by
    // their own parameters. With skipFilters set in the metadata, both are drawn directly.
    if (!skip && (parameters.get_cacheAsBitmap() || (filters && main)) && !ownPass) {
        drawCachedInstance(*element, parentMatrix, col, pass, cameras);
        return;
    }
    // Left out of the element's own cache render, because drawCachedInstance applies the same
    // effect when it places the bitmap; doing both would colour it twice.
    if (parameters.colorEffect && !ownPass) col.concat(parameters.colorEffect->transform());

    const int32_t frame = parameters.type == SymbolT::Button ? setButtonFrames() : parameters._curFrame;
    const std::vector<rt::Ref<OrbLayer>>& layers = symbol->timeline->getList();
    // Layers are drawn from the last to the first, so the first layer of the list ends up on top.
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        OrbLayer& each = **layer;
        // A hidden layer is skipped unless the metadata shows hidden layers, and even then it is
        // skipped directly under the current instance when drawing straight to the cameras.
        if (!each.visible && ((!pass && main) || !anim->metadata->showHiddenLayers)) continue;
        // Such a clipper only shapes the layers it masks, through renderMask, and is not drawn
        // itself.
        if (each.type.kind == LayerType::Clipper && each._correctClip) continue;
        // Must come before drawCachedLayer, which hands the clipper's camera to renderFilter;
        // renderMask creates that camera and fills it.
        if (each._clipper && !skip) renderMask(*each._clipper, frame);
        each._setCurFrame(frame);
        OrbKeyFrame* keyframe = each._currFrame.get();
        if (!keyframe) continue;
        // A copy for this layer, so that one keyframe's colour effect does not carry over to the
        // layers drawn after it.
        platform::ColorTransform layerColor = col;
        if (keyframe->colorEffect) layerColor.concat(keyframe->colorEffect->__create());
        // A clipped layer takes the cached route even with no filters, since the mask is applied
        // while its bitmap is made.
        if (!skip && (keyframe->filters || each.type.kind == LayerType::Clipped)) {
            drawCachedLayer(each, *keyframe, mat, layerColor, pass, cameras);
            continue;
        }
        for (const rt::Ref<OrbElement>& child : keyframe->getList())
            parseElement(child.get(), mat, layerColor, pass, cameras);
    }
}

// Refreshes the instance's bitmap when it is dirty, then draws that bitmap as a single limb. It
// takes the parent's matrix rather than the element's combined one, because the element's own
// placement is already part of the recorded drawing.
void OrbAnimate::drawCachedInstance(OrbElement& element, const platform::Matrix& parentMatrix,
                                    platform::ColorTransform& color, const FilterPass* pass,
                                    const rt::Ref<rt::Array>& cameras) {
    SymbolParameters& parameters = *element.symbol;
    if (parameters._renderDirty) {
        if (!parameters._filterCamera) parameters._filterCamera = rt::make<OrbCamera>(0, 0, 0, 0, 1);
        // Starts again from cacheAsBitmapMatrix on each render, since renderFilter adds the
        // bitmap's origin to this matrix and the offsets would otherwise pile up.
        static_cast<platform::Matrix&>(*parameters._filterMatrix) = *parameters.cacheAsBitmapMatrix;
        const FilterPass own{&element};
        const PassCameras only(*this, *parameters._filterCamera);
        parseElement(&element, *parameters._filterMatrix, platform::ColorTransform(), &own, only.list);
        renderFilter(parameters, parameters.filters.get(), nullptr);
        parameters._renderDirty = false;
    }
    // An instance that has never yielded a bitmap has no frame, and nothing is drawn for it.
    if (!parameters._filterFrame) return;
    if (parameters.colorEffect) color.concat(parameters.colorEffect->transform());
    platform::Matrix placed = *parameters._filterMatrix;
    placed.concat(parentMatrix);
    drawLimb(parameters._filterFrame.get(), placed, &color, pass != nullptr,
             SymbolParameters::platformBlend(parameters.blendMode), cameras);
}

void OrbAnimate::drawCachedLayer(OrbLayer& layer, OrbKeyFrame& keyframe, const platform::Matrix& matrix,
                                 const platform::ColorTransform& color, const FilterPass* pass,
                                 const rt::Ref<rt::Array>& cameras) {
    // Renders when the keyframe has changed or the layer has no bitmap yet. The children are
    // recorded under an identity matrix, in the layer's own space, so a parent that merely moves
    // needs no new render.
    if (keyframe._renderDirty || !layer._filterFrame) {
        if (!layer._filterCamera) layer._filterCamera = rt::make<OrbCamera>();
        const FilterPass anonymous{nullptr};
        const PassCameras only(*this, *layer._filterCamera);
        for (const rt::Ref<OrbElement>& child : keyframe.getList())
            parseElement(child.get(), platform::Matrix(), color, &anonymous, only.list);
        // Reset before renderFilter, which translates this matrix to the bitmap's origin and also
        // measures the drawing and the mask under it.
        layer._filterMatrix->identity();
        renderFilter(layer, keyframe.filters.get(), layer._clipper ? layer._clipper->_filterCamera.get() : nullptr);
        keyframe._renderDirty = false;
    }
    platform::Matrix placed = *layer._filterMatrix;
    placed.concat(matrix);
    drawLimb(layer._filterFrame.get(), placed, &color, pass != nullptr, platform::BlendMode::NORMAL, cameras);
}

void OrbAnimate::renderMask(OrbLayer& clipper, int32_t frame) {
    clipper._setCurFrame(frame);
    OrbKeyFrame* keyframe = clipper._currFrame.get();
    // Created before the early return, so the masked layer finds a camera even when the clipper
    // has no keyframe at this frame.
    if (!clipper._filterCamera) clipper._filterCamera = rt::make<OrbCamera>();
    if (!keyframe || !keyframe->_renderDirty) return;
    // The camera keeps its earlier recording for reuse, so that has to go before a changed
    // keyframe is recorded, or old and new shapes would both mask.
    clipper._filterCamera->clearDrawStack();
    const FilterPass anonymous{nullptr};
    const PassCameras only(*this, *clipper._filterCamera);
    for (const rt::Ref<OrbElement>& child : keyframe->getList())
        parseElement(child.get(), platform::Matrix(), platform::ColorTransform(), &anonymous, only.list);
    clipper._filterMatrix->identity();
    keyframe->_renderDirty = false;
}

// Lists are kept per nesting depth (a cached layer inside a cached instance renders while the
// instance's render goes on), so re-rendering allocates none once each depth has been reached.
OrbAnimate::PassCameras::PassCameras(OrbAnimate& sprite, OrbCamera& camera) : sprite_(sprite) {
    // Depth rises by one per nested render, so at most one list is missing here. An instance
    // render takes list 0, and a filtered layer inside it takes list 1 while list 0 is still in
    // use.
    if (sprite.passCameras_.size() <= sprite.passDepth_) sprite.passCameras_.push_back(rt::make<rt::Array>());
    list = sprite.passCameras_[sprite.passDepth_++];
    list->items.resize(1);
    list->items[0] = rt::Value(rt::Ref<OrbCamera>(&camera));
}

OrbAnimate::PassCameras::~PassCameras() {
    // Empties the slot so the pooled list does not keep the camera alive, and gives the depth
    // back. Scoped objects end in reverse order, which keeps depth and lists matched.
    list->items[0] = rt::Value();
    --sprite_.passDepth_;
}

// The bitmap holds the drawing at the filters' reach from its top-left corner (its origin lies at
// the drawing's bounds moved back by that reach), the mask drawn at the same scale and placed by
// where its own bounds lie from that origin.
bool OrbAnimate::renderFilter(IFilterable& owner, const rt::Array* filterList, OrbCamera* mask) {
    OrbCamera& camera = *owner._filterCamera;
    camera.render();
    const platform::Graphics& drawing = *camera.canvas->graphics();
    // The reach is the union of the filters' extensions around the drawing. One filter extending 4
    // on every side gives {-4, -4, 8, 8}, so a 100 by 50 drawing needs a rect of {-4, -4, 108,
    // 58}.
    platform::Rectangle reach;
    for (const platform::BitmapFilter& filter : rt::entriesOf<platform::BitmapFilter>(filterList))
        reach = unite(reach, {double(-filter.leftExtension), double(-filter.topExtension),
                              double(filter.leftExtension + filter.rightExtension),
                              double(filter.topExtension + filter.bottomExtension)});
    const platform::Rectangle drawn = boundsOf(drawing, platform::Matrix());
    const platform::Rectangle rect{reach.x, reach.y, drawn.width + reach.width, drawn.height + reach.height};
    owner.updateBitmaps(rect);
    const rt::Ref<platform::BitmapData> source = renderer->graphicstoBitmapData(drawing, owner._bmp1);
    // Leaves before the owner's matrix is moved.
    if (!source) return false;
    platform::BitmapData& cached = *owner._filterFrame->parent->bitmap;
    const platform::Rectangle bounds = boundsOf(drawing, *owner._filterMatrix);
    const double originX = bounds.x + rect.x, originY = bounds.y + rect.y;
    rt::Ref<platform::BitmapData> maskBitmap;
    platform::Point maskPos;
    if (mask) {
        mask->render();
        const platform::Graphics& maskDrawing = *mask->canvas->graphics();
        // The mask bitmap must match the cached one in size. A reused one is cleared first,
        // because pixels of the previous mask would otherwise stay in it.
        if (!_maskBitmap || _maskBitmap->width() != cached.width() || _maskBitmap->height() != cached.height())
            _maskBitmap = rt::make<platform::BitmapData>(cached.width(), cached.height(), true, 0);
        else
            _maskBitmap->fillRect(_maskBitmap->rect(), 0);
        maskBitmap = _maskBitmap;
        renderer->graphicstoBitmapData(maskDrawing, maskBitmap);
        const platform::Rectangle maskBounds = boundsOf(maskDrawing, *owner._filterMatrix);
        // The offset is given as a fraction of the bitmap's size: an origin at 30, a mask starting
        // at 10 and a width of 100 give 0.2.
        maskPos = {(originX - maskBounds.x) / cached.width(), (originY - maskBounds.y) / cached.height()};
    }
    renderer->applyFilter(*source, cached, *owner._bmp1, owner._bmp2 ? *owner._bmp2 : *owner._bmp1, filterList, rect,
                          maskBitmap.get(), maskPos);
    // Rounds the origin to whole pixels, halves upward: 7.5 becomes 8 and -3.6 becomes -4. The
    // recording is cleared only after this, as the bounds above were measured from it.
    owner._filterMatrix->translate(std::floor(originX + 0.5), std::floor(originY + 0.5));
    camera.clearDrawStack();
    camera.canvas->graphics()->clear();
    // The mask keeps what it recorded until its own keyframe changes, so a masked layer drawn
    // again meanwhile is clipped by the same mask.
    if (mask) mask->canvas->graphics()->clear();
    return true;
}

// Tests the mouse against the whole sprite, not the button element's own area. `pressed` ties a
// release to a press that began here, so dragging a held button onto the sprite and letting go
// does not fire "OnRelease".
int32_t OrbAnimate::setButtonFrames() {
    if (!OrbG::mouse || !OrbG::mouse->overlaps(this)) return 0;
    const OrbSymbol* symbol = anim->get_curSymbol();
    const rt::Value entry = symbol && anim->buttonMap ? anim->buttonMap->get(symbol->name) : rt::Value();
    if (OrbG::mouse->get_justPressed() && !pressed) {
        fireButton(entry, "OnClick");
        pressed = true;
    }
    const int32_t result = OrbG::mouse->get_pressed() ? 2 : 1;
    if (OrbG::mouse->get_justReleased() && pressed) {
        fireButton(entry, "OnRelease");
        pressed = false;
    }
    return result;
}

void OrbAnimate::fireButton(const rt::Value& entry, const char* callback) {
    const rt::Record* settings = entry.asRecord();
    // A symbol with no entry in the button map fires nothing. An entry without callbacks still
    // gets its event, with an empty callback and the sound.
    if (!settings) return;
    const rt::Record* callbacks = settings->get("Callbacks").asRecord();
    rt::make<ButtonEvent>(callbacks ? callbacks->get(callback) : rt::Value(),
                          rt::Ref<OrbSound>(settings->get("Sound").as<OrbSound>()))
        ->fire();
}

void OrbAnimate::setButtonPack(const std::string& button, const rt::Value& callbacks, const rt::Value& sound) {
    // Without a button map the call is ignored. The two keys are the ones fireButton reads, so
    // they have to change together.
    if (anim->buttonMap)
        anim->buttonMap->set(button, rt::Value(rt::make<rt::Record>(
                                         std::initializer_list<std::pair<rt::Name, rt::Value>>{
                                             {"Callbacks", callbacks}, {"Sound", sound}})));
}

void OrbAnimate::renderLayer(const OrbKeyFrame& keyframe, const platform::Matrix& matrix,
                             const platform::ColorTransform& color, const FilterPass* pass,
                             const rt::Ref<rt::Array>& cameras) {
    // A copy: drawing an element may run script callbacks that edit the keyframe.
    const std::vector<rt::Ref<OrbElement>> elements = keyframe.getList();
    for (const rt::Ref<OrbElement>& element : elements) parseElement(element.get(), matrix, color, pass, cameras);
}

// End point of the walk. Off-screen passes use the matrix as given, while normal drawing adds the
// sprite's origin, scale, angle and screen position for each camera.
void OrbAnimate::drawLimb(const OrbFrame* frame, const platform::Matrix& matrix, const platform::ColorTransform* color,
                          bool filterPass, platform::BlendMode blend, const rt::Ref<rt::Array>& cameras) {
    if (color && (color->alphaMultiplier == 0 || color->alphaOffset == -255)) return;
    if (!frame || frame->type == OrbFrame::TYPE_EMPTY) return;
    for (OrbCamera& listed : rt::entriesOf<OrbCamera>(cameras)) {
        OrbCamera* camera = &listed;
        if (!camera->visible || !camera->exists) continue;
        // The scratch matrix is rebuilt for each camera, since the steps below change it by that
        // camera's zoom and position. The frame's own placement goes in before the caller's
        // matrix.
        _mat->identity();
        frame->prepareMatrix(_mat.get());
        _mat->concat(matrix);
        // Returns to the loop before limbOnScreen, so limbs drawn into a cache do not count
        // towards the sprite's bounds; the finished bitmap does when it is drawn.
        if (filterPass) {
            camera->drawPixels(frame, nullptr, *_mat, color, blend, true, shader);
            continue;
        }
        getScreenPosition(_point, rt::Ref<OrbCamera>(camera));
        _point->set(_point->x - offset->x, _point->y - offset->y);
        if (frame == _pivot.get() || frame == _indicator.get()) {
            // The markers keep 0.9 of their image size whatever the camera's zoom.
            _mat->scale(0.9, 0.9);
            _mat->a /= camera->zoom, _mat->d /= camera->zoom;
            _mat->tx /= camera->zoom, _mat->ty /= camera->zoom;
        } else {
            // Scale and rotation turn about the matrix's zero point, so the origin is moved there
            // first and added back through _point. With origin 10 and scale 2, an edge at 0 goes
            // to -10, then -20, and ends 10 left of the sprite's position.
            _mat->translate(-origin->x, -origin->y);
            _mat->scale(scale->x, scale->y);
            if (bakedRotationAngle <= 0) {
                updateTrig();
                if (angle != 0) _mat->rotateWithTrig(_cosAngle, _sinAngle);
            }
            _point->set(_point->x + origin->x, _point->y + origin->y);
        }
        if (isPixelPerfectRender(rt::Ref<OrbCamera>(camera))) _point->set(std::floor(_point->x), std::floor(_point->y));
        _mat->translate(_point->x, _point->y);
        // Needs the final matrix, so it follows the last translate. It also records the bounds,
        // which means a limb outside the view still counts towards the sprite's size.
        if (!limbOnScreen(*frame, *_mat, *camera)) continue;
        camera->drawPixels(frame, nullptr, *_mat, color, blend, antialiasing, shader);
    }
}

bool OrbAnimate::limbOnScreen(const OrbFrame& frame, const platform::Matrix& matrix, const OrbCamera& camera) {
    _limb = boundsUnder(frame.frame->width, frame.frame->height, matrix);
    const platform::Rectangle& limb = _limb;
    // Markers are left out so that showing them does not change the measured bounds.
    if (&frame != _pivot.get() && &frame != _indicator.get()) _bounds = unite(_bounds, limb);
    // The comparisons are strict, so a limb that only touches the edge is not drawn. With width
    // 640 and a margin of 20, a limb must reach past 20 and start before 620.
    return limb.x + limb.width > camera.viewMarginX && limb.x < camera.width - camera.viewMarginX &&
           limb.y + limb.height > camera.viewMarginY && limb.y < camera.height - camera.viewMarginY;
}
