/*
 * Fills camera views with a repeated sprite, either by drawing the copies one by one or by
 * repeating a pre-rendered block of them. A draw first turns away layouts whose step would not be
 * positive, then refreshes the frame and, with drawBlit, lets the camera with the largest view
 * decide the block. That one block is shared by the cameras, so it has to be ready before the
 * camera loop starts. For each camera the work then goes to a plain pixel copy or to a matrix
 * draw. Both shift the sprite's position by whole steps to the first copy that touches the view,
 * count the copies from there, and cap the count before looping.
 */
#include "orb/addons/display/OrbBackdrop.h"

#include <algorithm>
#include <cmath>

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/addons/display/BackdropBlitMode.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/graphics/frames/OrbImageFrame.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "orb/util/OrbColorTransformUtil.h"
#include "orb/util/OrbDestroyUtil.h"
#include "runtime/ClassInfo.h"
#include "runtime/EntriesOf.h"
#include "runtime/Numbers.h"
#include "runtime/Record.h"

namespace {

// Rounds halves up. A span that is a whole number of steps can divide to 5.9999999 in floating
// point; truncating that would lose the last row or column, rounding gives 6.
int32_t nearest(double v) { return rt::saturate<int32_t>(std::floor(v + 0.5)); }

}  // namespace

// The base is built with NoInit and set up by constructSprite in the body, by which time the point
// members exist. drawBlit takes the global render mode once, here; a later change of that mode
// does not reach this sprite.
OrbBackdrop::OrbBackdrop(const rt::Value& graphic, int32_t repeatAxes, double spacingX, double spacingY)
    : OrbSprite(rt::NoInit{}),
      spacing(OrbBasePoint::get()),
      drawBlit(OrbG::renderBlit),
      blitMode(BackdropBlitMode::AUTO()),
      _blitOffset(OrbBasePoint::get()) {
    constructSprite(0, 0, graphic);
    this->repeatAxes = repeatAxes;
    spacing->set(spacingX, spacingY);
}

// Example: 2000 × 1000 copies become 2000 × 524, since 1048576 / 2000 is 524 in whole numbers. The
// inner max keeps a column count of 0 from dividing by zero.
void OrbBackdrop::boundCopies(int32_t& tilesX, int32_t& tilesY) {
    tilesX = std::min(tilesX, kMaxCopies);
    tilesY = std::min(tilesY, kMaxCopies / std::max(tilesX, 1));
}

// Example with step 50 and lower 0: 130 gives floor(2.6) = 2 steps back, so 30; -20 gives
// floor(-0.4) = -1, so one step forward, also 30. The step must be above 0.
double OrbBackdrop::modMin(double value, double step, double lower) {
    return value - std::floor((value - lower) / step) * step;
}

// Example with step 50 and upper 200: 30 gives ceil(-3.4) = -3, so three steps forward to 180, the
// last position not past 200. The step must be above 0 here too.
double OrbBackdrop::modMax(double value, double step, double upper) {
    return value - std::ceil((value - upper) / step) * step;
}

// With drawBlit set, _blitGraphic must already exist; draw() makes sure of that by leaving early
// when there is no block.
OrbFrame* OrbBackdrop::drawnFrame() {
    return drawBlit ? _blitGraphic->get_imageFrame()->get_frame().get() : frame.get();
}

void OrbBackdrop::draw() {
    if (repeatAxes == OrbAxes::NONE) return OrbSprite::draw();
    checkEmptyFrame();
    if (alpha == 0 || !frame || frame->type == OrbFrame::TYPE_EMPTY) return;
    // The steps are sizes times scale. A scale of 0 would put a zero step into the divisions of
    // modMin and modMax, and a negative one would turn their ranges round.
    if (scale->x <= 0 || scale->y <= 0) return;
    // A gap that swallows the copy would make the step 0 or negative: nothing can be laid out.
    if ((repeatsX() && spacing->x + frameWidth <= 0) || (repeatsY() && spacing->y + frameHeight <= 0)) return;
    if (dirty) calcFrame(useFramePixels);
    // Asking for the block on each draw is cheap, because regenGraphic returns early while its
    // parameters are unchanged. The block may still be absent afterwards, when no camera qualified
    // and none was rendered before; then there is nothing to repeat.
    if (drawBlit) drawToLargestCamera();
    if (drawBlit && !_blitGraphic) return;
    for (OrbCamera& listed : rt::entriesOf<OrbCamera>(get_cameras())) {
        const rt::Ref<OrbCamera> camera(&listed);
        if (!camera->visible || !camera->exists || !isOnScreen(camera)) continue;
        if (isSimpleRender(camera)) drawSimple(camera);
        else drawComplex(camera);
    }
}

bool OrbBackdrop::isOnScreen(rt::Ref<OrbCamera> camera) {
    // A pattern endless in both directions reaches the view wherever the sprite stands, so no
    // bounds are needed.
    if (repeatAxes == OrbAxes::XY) return true;
    if (repeatAxes == OrbAxes::NONE) return OrbSprite::isOnScreen(camera);
    if (!camera) camera = OrbG::camera;
    getScreenBounds(_rect, camera);
    // Along the repeated axis the rectangle is moved to the view's edge, so the test below is
    // decided by the other axis. A row repeated along X at x = 5000 still counts as visible when
    // its y lies in the view. The result stays in the shared scratch _rect.
    if (repeatAxes == OrbAxes::X) _rect->x = camera->get_viewMarginLeft();
    if (repeatAxes == OrbAxes::Y) _rect->y = camera->get_viewMarginTop();
    return camera->containsRect(_rect);
}

bool OrbBackdrop::isSimpleRenderBlit(rt::Ref<OrbCamera> camera) {
    if (repeatAxes == OrbAxes::NONE) return OrbSprite::isSimpleRenderBlit(camera);
    // The block already carries scale and rotation, so with drawBlit the base class's refusal does
    // not count and pixel-perfect rendering alone decides. Without a camera the sprite's own
    // setting is used, and an unset one counts as false.
    if (!OrbSprite::isSimpleRenderBlit(camera) && !drawBlit) return false;
    return camera ? isPixelPerfectRender(camera) : pixelPerfectRender.value_or(false);
}

void OrbBackdrop::drawSimple(rt::Ref<OrbCamera> camera) {
    if (repeatAxes == OrbAxes::NONE) return OrbSprite::drawSimple(camera);
    OrbFrame* drawn = drawnFrame();
    // (Called by name, the draw may come before the backdrop has a picture, or without a camera.)
    if (!drawn || !camera) return;
    double tileX = drawn->frame->width, tileY = drawn->frame->height;
    // The block has the gaps rendered into it, so its step is its own size. Single copies need the
    // gap added: a 32 pixel frame with spacing 8 steps by 40.
    if (!drawBlit) tileX += spacing->x, tileY += spacing->y;
    getScreenPosition(_point, camera);
    _point->set(_point->x - offset->x, _point->y - offset->y);
    int32_t tilesX = 1, tilesY = 1;
    rt::Ref<OrbRect> view = camera->getViewMarginRect();
    // The right edge is what gets moved into range, so a copy partly cut off by the view's left
    // side is still included. Example with frame 32, spacing 8, position 100 and a view from 0 to
    // 200: 132 becomes 12, so left is -20; right is 180 + 40 = 220; 240 / 40 gives 6 copies, at
    // -20, 20, 60, 100, 140 and 180.
    if (repeatsX()) {
        const double left = modMin(_point->x + frameWidth, tileX, view->x) - frameWidth;
        const double right = modMax(_point->x, tileX, view->get_right()) + tileX;
        tilesX = nearest((right - left) / tileX);
        _point->x = modMin(_point->x + frameWidth, frameWidth + spacing->x, view->x) - frameWidth;
    }
    if (repeatsY()) {
        const double top = modMin(_point->y + frameHeight, tileY, view->y) - frameHeight;
        const double bottom = modMax(_point->y, tileY, view->get_bottom()) + tileY;
        tilesY = nearest((bottom - top) / tileY);
        _point->y = modMin(_point->y + frameHeight, frameHeight + spacing->y, view->y) - frameHeight;
    }
    view->put();
    boundCopies(tilesX, tilesY);
    if (drawBlit) _point->set(_point->x + _blitOffset->x, _point->y + _blitOffset->y);
    // framePixels is the source when copies are drawn directly, so the frame is recalculated with
    // pixels before the pointer is taken.
    if (OrbG::renderBlit) calcFrame(true);
    const platform::BitmapData* pixels = drawBlit ? _blitGraphic->bitmap.get() : framePixels.get();
    if (!pixels) return;
    const platform::Rectangle source = pixels->rect();
    const bool pixelPerfect = isPixelPerfectRender(camera);
    for (int32_t tx = 0; tx < tilesX; ++tx)
        for (int32_t ty = 0; ty < tilesY; ++ty) {
            platform::Point at{_point->x + tileX * tx, _point->y + tileY * ty};
            // Each position is rounded down by itself rather than the step, so the error does not
            // add up: a step of 10.4 from 0 gives 0, 10, 20, 31.
            if (pixelPerfect) at = {std::floor(at.x), std::floor(at.y)};
            camera->copyPixels(drawn, pixels, &source, at, colorTransform.get(), blend, antialiasing);
        }
}

void OrbBackdrop::drawComplex(rt::Ref<OrbCamera> camera) {
    if (repeatAxes == OrbAxes::NONE) return OrbSprite::drawComplex(camera);
    OrbFrame* drawn = drawnFrame();
    // (Called by name, the draw may come before the backdrop has a picture, or without a camera.)
    if (!drawn || !camera) return;
    const rt::Ref<OrbGraphic>& drawnGraphic = drawBlit ? _blitGraphic : graphic;
    // The order matters: the origin is moved to zero first, so that scaling and turning happen
    // around it, and it is added back to _point further down. For a block the scale and rotation
    // are skipped, since applying them again would double them.
    drawn->prepareMatrix(_matrix.get(), 0, checkFlipX(), checkFlipY());
    _matrix->translate(-origin->x, -origin->y);
    double tileX = drawn->frame->width, tileY = drawn->frame->height;
    if (!drawBlit) {
        // The step is scaled but not turned: the copies stay on an upright grid while each one
        // rotates about its own origin.
        tileX = (frameWidth + spacing->x) * scale->x;
        tileY = (frameHeight + spacing->y) * scale->y;
        _matrix->scale(scale->x, scale->y);
        // A baked angle above 0 means the rotation is already in the frame's pixels, so the matrix
        // must not turn it again.
        if (bakedRotationAngle <= 0) {
            updateTrig();
            if (angle != 0) _matrix->rotateWithTrig(_cosAngle, _sinAngle);
        }
    }
    // Stays null unless tile rendering is on; the loop uses that to choose between adding quads to
    // the batch and drawing pixels directly.
    rt::Ref<OrbDrawQuadsItem> item;
    if (OrbG::renderTile) {
        const bool colored = alpha != 1 || color != 0xFFFFFF;
        const bool hasOffsets = colorTransform && OrbColorTransformUtil::hasRGBAOffsets(*colorTransform);
        item = camera->startQuadBatch(drawnGraphic, colored, hasOffsets, blend, antialiasing, shader);
    }
    getScreenPosition(_point, camera);
    _point->set(_point->x - offset->x, _point->y - offset->y);
    int32_t tilesX = 1, tilesY = 1;
    rt::Ref<OrbRect> view = camera->getViewMarginRect();
    rt::Ref<OrbRect> bounds = getScreenBounds(OrbRect::get(), camera);
    if (repeatsX()) {
        // The turned copy's bounds can be wider than the step, so the edges come from the bounds
        // and not from the frame. Example with bounds from 100 to 145, step 40 and a view starting
        // at 0: 145 becomes 25, and left is 25 - 45 = -20.
        const double step = (spacing->x + frameWidth) * scale->x;
        const double left = modMin(bounds->get_right(), step, view->x) - bounds->width;
        const double right = modMax(bounds->x, step, view->get_right()) + step;
        tilesX = nearest((right - left) / tileX);
        // The position moves by as much as the bounds did, which keeps the distance between the
        // two that rotation and offset created.
        _point->x += left - bounds->x;
    }
    if (repeatsY()) {
        const double step = (spacing->y + frameHeight) * scale->y;
        const double top = modMin(bounds->get_bottom(), step, view->y) - bounds->height;
        const double bottom = modMax(bounds->y, step, view->get_bottom()) + step;
        tilesY = nearest((bottom - top) / tileY);
        _point->y += top - bounds->y;
    }
    view->put();
    bounds->put();
    boundCopies(tilesX, tilesY);
    _point->set(_point->x + origin->x, _point->y + origin->y);
    if (drawBlit) _point->set(_point->x + _blitOffset->x, _point->y + _blitOffset->y);
    const platform::BitmapData* pixels = drawBlit ? _blitGraphic->bitmap.get() : framePixels.get();
    const bool pixelPerfect = isPixelPerfectRender(camera);
    for (int32_t tx = 0; tx < tilesX; ++tx)
        for (int32_t ty = 0; ty < tilesY; ++ty) {
            // Each copy works on its own matrix, so _matrix stays the shared starting point and
            // the translations do not pile up.
            platform::Matrix m = *_matrix;
            m.translate(_point->x + tileX * tx, _point->y + tileY * ty);
            if (pixelPerfect) m.tx = std::floor(m.tx), m.ty = std::floor(m.ty);
            if (item) item->addQuad(*drawn, m, colorTransform.get());
            else camera->drawPixels(drawn, pixels, m, colorTransform.get(), blend, antialiasing, shader);
        }
}

// Picks among the cameras that would draw the backdrop. Equal areas keep the first one, a view of
// no area is never picked, and with no candidate the existing block is left as it is.
void OrbBackdrop::drawToLargestCamera() {
    rt::Ref<OrbCamera> largest;
    double largestArea = 0;
    for (OrbCamera& listed : rt::entriesOf<OrbCamera>(get_cameras())) {
        const rt::Ref<OrbCamera> camera(&listed);
        if (!camera->visible || !camera->exists || !isOnScreen(camera)) continue;
        const double area = camera->get_viewWidth() * camera->get_viewHeight();
        if (area > largestArea) largest = camera, largestArea = area;
    }
    if (largest) regenGraphic(largest);
}

// The numbers are compared exactly, so even a tiny change of scale or angle renders the block
// anew. Position is not among them: moving the sprite shifts where the block is drawn, not what it
// holds.
bool OrbBackdrop::matchPrevDrawParams(int32_t tilesX, int32_t tilesY) const {
    const DrawParams& p = _prevDrawParams;
    return p.graphicKey == (graphic ? std::optional(graphic->key) : std::nullopt) && p.tilesX == tilesX &&
           p.tilesY == tilesY && p.scaleX == scale->x && p.scaleY == scale->y && p.spacingX == spacing->x &&
           p.spacingY == spacing->y && p.repeatAxes == repeatAxes && p.angle == angle;
}

void OrbBackdrop::setDrawParams(int32_t tilesX, int32_t tilesY) {
    _prevDrawParams = {graphic ? std::optional(graphic->key) : std::nullopt, tilesX, tilesY, scale->x, scale->y,
                       spacing->x, spacing->y, repeatAxes, angle};
}

rt::Value OrbBackdrop::get_prevDrawParams() const {
    const DrawParams& p = _prevDrawParams;
    return rt::Value(rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{
        {"graphicKey", p.graphicKey ? rt::Value(*p.graphicKey) : rt::Value()},
        {"tilesX", p.tilesX}, {"tilesY", p.tilesY}, {"scaleX", p.scaleX}, {"scaleY", p.scaleY},
        {"spacingX", p.spacingX}, {"spacingY", p.spacingY}, {"repeatAxes", p.repeatAxes}, {"angle", p.angle}}));
}

// Replaces all nine values at once, with a null key standing for no graphic. The next regenGraphic
// compares against them, so a record that does not fit the current state makes it render again.
// Returns the record it was given.
rt::Value OrbBackdrop::set_prevDrawParams(const rt::Value& record) {
    const auto field = [&](const char* name) { return rt::getField(record, name); };
    const rt::Value key = field("graphicKey");
    _prevDrawParams = {key.isNull() ? std::nullopt : std::optional(key.toString()), field("tilesX").toInt(),
                       field("tilesY").toInt(), field("scaleX").toFloat(), field("scaleY").toFloat(),
                       field("spacingX").toFloat(), field("spacingY").toFloat(), field("repeatAxes").toInt(),
                       field("angle").toFloat()};
    return record;
}

void OrbBackdrop::regenGraphic(const rt::Ref<OrbCamera>& camera) {
    const double tileX = (spacing->x + frameWidth) * scale->x, tileY = (spacing->y + frameHeight) * scale->y;
    int32_t tilesX = 1, tilesY = 1;
    if (repeatAxes != OrbAxes::NONE) {
        rt::Ref<OrbRect> view = camera->getViewMarginRect();
        if (repeatsX()) tilesX = BackdropBlitMode::tiles(blitMode, false, view->width, tileX);
        if (repeatsY()) tilesY = BackdropBlitMode::tiles(blitMode, true, view->height, tileY);
        view->put();
    }
    // Fewer tiles than the view asks for make a smaller block, which the draw repeats.
    boundCopies(tilesX, tilesY);
    // The stored counts start at -1, which no layout produces, so the first call goes on to
    // render.
    if (matchPrevDrawParams(tilesX, tilesY)) return;
    setDrawParams(tilesX, tilesY);
    _blitOffset->set(0, 0);
    int32_t width = rt::saturate<int32_t>(std::ceil(tileX * tilesX));
    int32_t height = rt::saturate<int32_t>(std::ceil(tileY * tilesY));
    // On an axis that does not repeat, the block must hold the whole turned copy. A 32 pixel
    // square turned by 45 degrees about its centre is about 45.3 wide, so the block gets 46, and
    // its bounds start about 6.6 left of the position, so the offset is about -6.6. The offset is
    // taken out when rendering and added again when drawing.
    if (repeatAxes != OrbAxes::XY) {
        rt::Ref<OrbRect> bounds = getScreenBounds(OrbRect::get(), OrbG::camera);
        rt::Ref<OrbBasePoint> position = getScreenPosition(OrbBasePoint::get(), OrbG::camera);
        if (!repeatsX()) width = rt::saturate<int32_t>(std::ceil(bounds->width)), _blitOffset->x = bounds->x - position->x;
        if (!repeatsY()) height = rt::saturate<int32_t>(std::ceil(bounds->height)), _blitOffset->y = bounds->y - position->y;
        bounds->put();
        position->put();
    }
    // A graphic of the right size is used again, which is why the block is cleared below before
    // new copies go in.
    if (!_blitGraphic || _blitGraphic->width != width || _blitGraphic->height != height)
        _blitGraphic = OrbG::bitmap->create(width, height, 0, true);
    platform::BitmapData& block = *_blitGraphic->bitmap;
    block.lock();
    block.fillRect(block.rect(), 0);
    // The block shows the animation's first frame. This moves the sprite's own animation to that
    // frame too, each time the block is rendered.
    animation->set_frameIndex(0);
    calcFrame(true);
    _matrix->identity();
    _matrix->translate(-origin->x, -origin->y);
    _matrix->scale(scale->x, scale->y);
    if (bakedRotationAngle <= 0) {
        updateTrig();
        if (angle != 0) _matrix->rotateWithTrig(_cosAngle, _sinAngle);
    }
    _matrix->translate(origin->x, origin->y);
    _matrix->translate(-_blitOffset->x, -_blitOffset->y);
    const double startX = _matrix->tx, startY = _matrix->ty;
    // Turned copies reach into neighbouring cells. One more copy on either side of a repeated axis
    // brings those overhanging corners into the block, so its edges join when it is repeated: 3
    // columns are then drawn as -1 to 3.
    const bool turned = angle != 0;
    const int32_t firstX = repeatsX() && turned ? -1 : 0, lastX = repeatsX() && turned ? tilesX : tilesX - 1;
    const int32_t firstY = repeatsY() && turned ? -1 : 0, lastY = repeatsY() && turned ? tilesY : tilesY - 1;
    // A block of no pixels (tiles of no size) has nothing to draw, however many tiles.
    const bool empty = width <= 0 || height <= 0;
    for (int32_t tx = firstX; !empty && tx <= lastX; ++tx)
        for (int32_t ty = firstY; ty <= lastY; ++ty) {
            // Set from the start position each time instead of translated further, so rounding
            // errors do not grow along the row.
            _matrix->tx = startX + tx * tileX;
            _matrix->ty = startY + ty * tileY;
            if (framePixels) block.draw(*framePixels, *_matrix, false);
        }
    block.unlock();
}

// Both branches return a rectangle obtained through OrbRect::get, separate from the scratch _rect
// that isOnScreen overwrites.
rt::Ref<OrbRect> OrbBackdrop::getFrameScreenBounds(const rt::Ref<OrbCamera>& camera) {
    if (drawBlit && _blitGraphic) {
        const OrbRect& block = *_blitGraphic->get_imageFrame()->get_frame()->frame;
        return OrbRect::get(x, y, block.width, block.height);
    }
    return getScreenBounds(OrbRect::get(), camera);
}

void OrbBackdrop::destroy() {
    spacing = OrbDestroyUtil::destroy(spacing);
    _blitOffset = OrbDestroyUtil::destroy(_blitOffset);
    _blitGraphic = OrbDestroyUtil::destroy(_blitGraphic);
    OrbSprite::destroy();
}

RT_REFLECT(OrbBackdrop, "orb.addons.display.OrbBackdrop", OrbSprite) {
    r.construct([](rt::Args a) {
        // A script that leaves out the axes gets both.
        return rt::make<OrbBackdrop>(a.value(0), a.integer(1, OrbAxes::XY), a.num(2), a.num(3));
    });
    r.field("repeatAxes", &OrbBackdrop::repeatAxes);
    r.field("spacing", &OrbBackdrop::spacing);
    r.field("drawBlit", &OrbBackdrop::drawBlit);
    r.field("blitMode", &OrbBackdrop::blitMode);
    r.field("_blitOffset", &OrbBackdrop::_blitOffset);
    r.field("_blitGraphic", &OrbBackdrop::_blitGraphic);
    // Reading gives a fresh record, so a script that changes one of its fields has to assign the
    // record back for the change to count.
    r.property("_prevDrawParams", &OrbBackdrop::get_prevDrawParams, &OrbBackdrop::set_prevDrawParams);
    r.method("drawToLargestCamera", &OrbBackdrop::drawToLargestCamera);
    r.method("regenGraphic", &OrbBackdrop::regenGraphic);
    r.method("getFrameScreenBounds", &OrbBackdrop::getFrameScreenBounds);
    r.method("matchPrevDrawParams", &OrbBackdrop::matchPrevDrawParams);
    r.method("setDrawParams", &OrbBackdrop::setDrawParams);
    r.sharedMethod("modMin", &OrbBackdrop::modMin);
    r.sharedMethod("modMax", &OrbBackdrop::modMax);
}
