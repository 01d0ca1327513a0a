// OrbSprite: transform, bounds, update and drawing.
#include <cmath>
#include <typeinfo>

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbSprite.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/math/OrbAngle.h"
#include "runtime/EntriesOf.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"

void OrbSprite::centerOrigin() { origin->set(frameWidth * 0.5, frameHeight * 0.5); }

// Drawing subtracts the offset, so adjustPosition adds it to x and y to keep the picture where a
// zero offset would draw it. A frame 100 wide with a width of 60 gets offset 20.
void OrbSprite::centerOffsets(bool adjustPosition) {
    offset->set((frameWidth - get_width()) * 0.5, (frameHeight - get_height()) * 0.5);
    if (adjustPosition) {
        set_x(x + offset->x);
        set_y(y + offset->y);
    }
}

// A destroyed sprite has no scale or offset: sizing it is a script error.
void OrbSprite::updateHitbox() {
    const OrbBasePoint& factor = rt::deref(scale);
    set_width(std::abs(factor.x) * frameWidth);
    set_height(std::abs(factor.y) * frameHeight);
    // Drawing scales about the origin, so this offset needs the centred origin set next to lay the
    // unrotated picture over the hitbox. A frame 100 wide at scale 2 gets offset -50 and origin
    // 50: its left edge falls at x + 50 + 50 - 100 = x.
    rt::deref(offset).set(-0.5 * (get_width() - frameWidth), -0.5 * (get_height() - frameHeight));
    centerOrigin();
}

void OrbSprite::setGraphicSize(double width, double height) {
    if (width <= 0 && height <= 0) return;
    const double scaleX = width / frameWidth;
    const double scaleY = height / frameHeight;
    rt::deref(scale).set(scaleX, scaleY);
    // A size of zero or less on one axis takes the other axis's scale, which keeps the
    // proportions: a 50 by 25 frame given (100, 0) ends at scale 2 on both. The hitbox is left to
    // updateHitbox.
    if (width <= 0) {
        scale->set_x(scaleY);
    } else if (height <= 0) {
        scale->set_y(scaleX);
    }
}

rt::Ref<OrbBasePoint> OrbSprite::getGraphicMidpoint(rt::Ref<OrbBasePoint> point) {
    if (!point) point = OrbBasePoint::get();
    point->set(x + frameWidth * 0.5, y + frameHeight * 0.5);
    return point;
}

rt::Ref<OrbRect> OrbSprite::getScreenBounds(rt::Ref<OrbRect> newRect, rt::Ref<OrbCamera> camera) {
    if (!newRect) newRect = OrbRect::get();
    if (!camera) camera = OrbG::camera;
    screenBoundsInto(*newRect, *camera);
    return newRect;
}

void OrbSprite::screenBoundsInto(OrbRect& newRect, const OrbCamera& camera) {
    newRect.setPosition(x, y);
    if (pixelPerfectPosition) newRect.floor();
    // The pivot of the drawn frame from its bounds' top-left corner: origin times scale; a
    // mirroring scale puts the far side of the frame on the left (or top).
    OrbBasePoint& scaledOrigin = rt::deref(_scaledOrigin);
    // At scale -2, with a frame 100 wide and origin 25, the pivot lies (25 - 100) * -2 = 150 from
    // the left edge; at scale 2 it lies 50 from it.
    scaledOrigin.assign(scale->x < 0 ? (origin->x - frameWidth) * scale->x : origin->x * scale->x,
                        scale->y < 0 ? (origin->y - frameHeight) * scale->y : origin->y * scale->y);
    // Negated as a float: the truncation of a NaN or infinite scroll is the integer minimum.
    newRect.x += -double(rt::toInt32(camera.scroll->x * scrollFactor->x)) - offset->x + origin->x - scaledOrigin.x;
    newRect.y += -double(rt::toInt32(camera.scroll->y * scrollFactor->y)) - offset->y + origin->y - scaledOrigin.y;
    if (pixelPerfectRender.value_or(camera.pixelPerfectRender)) newRect.floor();
    newRect.setSize(frameWidth * std::abs(scale->x), frameHeight * std::abs(scale->y));
    // Position and size have to be complete by now: newRect goes in as the unrotated box and comes
    // out as the box around the turned one.
    newRect.rotatedBoundsInto(angle, scaledOrigin, newRect, &_boundsTurn);
    scaledOrigin.putWeak();
}

rt::Ref<OrbRect> OrbSprite::getRotatedBounds(rt::Ref<OrbRect> newRect) {
    if (!newRect) newRect = OrbRect::get();
    newRect->set(x, y, get_width(), get_height());
    return newRect->getRotatedBounds(angle, origin, newRect);
}

bool OrbSprite::isOnScreen(rt::Ref<OrbCamera> camera) {
    if (!camera) camera = OrbG::camera;
    getScreenBounds(_rect, camera);
    return camera->containsRect(_rect);
}

double OrbSprite::set_angle(double value) {
    // A NaN on either side counts as a change.
    const bool changed = !(angle == value);
    const double result = OrbObject::set_angle(value);
    if (changed) {
        // Only marks the sine and cosine as stale; updateTrig works them out when a draw needs
        // them, so several turns between draws cost one calculation.
        _angleChanged = true;
        // A pre-rotated animation shows the frame for the new angle at once.
        if (animation) animation->update(0);
    }
    return result;
}

// Code that reads _sinAngle or _cosAngle has to call this first, or it draws with an earlier
// angle.
void OrbSprite::updateTrig() {
    if (!_angleChanged) return;
    const double radians = angle * OrbAngle::get_TO_RAD();
    _sinAngle = std::sin(radians);
    _cosAngle = std::cos(radians);
    _angleChanged = false;
}

bool OrbSprite::checkFlipX() const {
    const OrbFrame* drawn = drawnFrame();
    // The sprite's, frame's and animation's flips combine as exclusive or, so two of them cancel:
    // a flipped sprite with an unflipped frame and a flipped animation gives false.
    const bool flip = flipX != (drawn && drawn->flipX);
    return animation && animation->_curAnim ? flip != animation->_curAnim->flipX : flip;
}

bool OrbSprite::checkFlipY() const {
    const OrbFrame* drawn = drawnFrame();
    const bool flip = flipY != (drawn && drawn->flipY);
    return animation && animation->_curAnim ? flip != animation->_curAnim->flipY : flip;
}

void OrbSprite::update(double elapsed) {
    if (typeid(*this) != typeid(OrbSprite)) {
        OrbObject::update(elapsed);
        updateAnimation(elapsed);
        return;
    }
    // A plain sprite overrides none of the steps: its own setters (x and y only store) and
    // animation step are called directly.
    struct PlainSetters {
        OrbSprite& sprite;
        // The angle still goes through its setter, because a change has to mark the trigonometry
        // stale and refresh the animation.
        void angle(double value) const { sprite.OrbSprite::set_angle(value); }
        void x(double value) const { sprite.x = value; }
        void y(double value) const { sprite.y = value; }
    };
    updateWith(elapsed, PlainSetters{*this});
    OrbSprite::updateAnimation(elapsed);
}

void OrbSprite::updateAnimation(double elapsed) { rt::deref(animation).update(elapsed); }

void OrbSprite::draw() {
    checkEmptyFrame();
    // A frame of its own a script destroyed draws nothing, until the next frame is set.
    if (alpha == 0 || !_frame || _frame->type == OrbFrame::TYPE_EMPTY || _frame->destroyed()) return;
    // A plain sprite overrides none of the steps below: they run without virtual calls.
    const bool plain = typeid(*this) == typeid(OrbSprite);
    if (dirty) plain ? OrbSprite::calcFrame(useFramePixels) : calcFrame(useFramePixels);

    for (OrbCamera& on : rt::entriesOf<OrbCamera>(get_cameras())) {
        if (!on.visible || !on.exists) continue;
        // True means this camera is finished with, whether the sprite was drawn or found out of
        // view; false sends it on to the step-by-step route below.
        if (plain && _rect && drawInOnePass(on)) continue;
        const rt::Ref<OrbCamera> camera(&on);
        if (plain && _rect) {
            screenBoundsInto(*_rect, on);
            if (!on.containsRect(_rect)) continue;
            if (OrbG::renderTile || !isSimpleRenderOn(on)) {
                drawComplexOn(on);
                continue;
            }
        } else if (!isOnScreen(camera)) {
            continue;
        }
        if (isSimpleRender(camera)) {
            drawSimple(camera);
        } else {
            drawComplex(camera);
        }
    }
}

// Does the work of screenBoundsInto, the view test and drawComplexOn in local values, so a change
// to one of those has to be made here too. Each refusal comes before the first write, so the
// general route can start afresh after false.
bool OrbSprite::drawInOnePass(OrbCamera& camera) {
    if (!OrbG::renderTile || OrbG::renderBlit || !_matrix || _rect->_weak) return false;
    OrbBasePoint* const scaled = _scaledOrigin.get();
    OrbBasePoint* const point = _point.get();
    // The scratch points have x and y stored directly below, so only the exact base type
    // qualifies; a derived point could do more when it is set.
    if (!scaled || !point || scaled->_weak || typeid(*scaled) != typeid(OrbBasePoint) ||
        typeid(*point) != typeid(OrbBasePoint))
        return false;
    const OrbBasePoint &o = *origin, &off = *offset, &s = *scale, &factor = *scrollFactor, &scroll = *camera.scroll;
    const auto isRead = [&](const OrbBasePoint* p) {
        return (p == &o) | (p == &off) | (p == &s) | (p == &factor) | (p == &scroll);
    };
    // If origin were also _point, say, the step-by-step route would overwrite it part-way and read
    // the new value later, which values read once cannot reproduce.
    if (isRead(scaled) || isRead(point)) return false;

    // Every field read once: no scratch point is one of the points read, and the sprite's own
    // fields are none of the scratch values.
    const double originX = o.x, originY = o.y, scaleX = s.x, scaleY = s.y, offsetX = off.x, offsetY = off.y;
    const double scrollX = scroll.x * factor.x, scrollY = scroll.y * factor.y;
    const double atX = x, atY = y, degrees = angle;
    const double frameW = frameWidth, frameH = frameHeight;
    const bool snapped = pixelPerfectRender.value_or(camera.pixelPerfectRender);
    const bool floored = pixelPerfectPosition;
    const double flooredX = floored ? std::floor(atX) : atX, flooredY = floored ? std::floor(atY) : atY;

    // screenBoundsInto.
    double left = floored ? rt::toInt32(flooredX) : atX, top = floored ? rt::toInt32(flooredY) : atY;
    const double scaledX = scaleX < 0 ? (originX - frameW) * scaleX : originX * scaleX;
    const double scaledY = scaleY < 0 ? (originY - frameH) * scaleY : originY * scaleY;
    left += -double(rt::toInt32(scrollX)) - offsetX + originX - scaledX;
    top += -double(rt::toInt32(scrollY)) - offsetY + originY - scaledY;
    if (snapped) left = rt::toInt32(std::floor(left)), top = rt::toInt32(std::floor(top));
    const OrbRect::Box bounds = OrbRect::turnedBox(_boundsTurn.keptFor(degrees), left, top,
                                                   frameW * std::abs(scaleX), frameH * std::abs(scaleY), scaledX,
                                                   scaledY);
    scaled->x = scaledX;
    scaled->y = scaledY;
    _rect->set(bounds.x, bounds.y, bounds.width, bounds.height);
    if (!camera.overlapsView(bounds.x, bounds.y, bounds.width, bounds.height)) return true;

    // drawComplexOn; the frame is read only now, as its points may be the scratch ones.
    OrbFrame& frame = *_frame;
    const bool flipX = checkFlipX(), flipY = checkFlipY();
    platform::Matrix m;
    // The frame's stored tile matrix serves only when the wanted flips equal the frame's own;
    // otherwise prepareMatrix has to build one.
    if (flipX != frame.flipX || flipY != frame.flipY) {
        m = *frame.prepareMatrix(_matrix.get(), 0, flipX, flipY);
    } else {
        const auto& t = *frame.tileMatrix;
        m = {t[0], t[1], t[2], t[3], t[4], t[5]};
    }
    m.translate(-originX, -originY);
    m.scale(scaleX, scaleY);
    if (bakedRotationAngle <= 0) {
        updateTrig();
        if (degrees != 0) OrbMatrix::appendRotation(m, _cosAngle, _sinAngle);
    }
    // The scroll stays fractional here, while the bounds above truncate it: a scroll of 10.75
    // moves the box by 10 but the drawing by 10.75.
    const double pointX = flooredX - scrollX - offsetX + originX, pointY = flooredY - scrollY - offsetY + originY;
    point->x = pointX;
    point->y = pointY;
    m.translate(pointX, pointY);
    if (snapped) m.tx = std::floor(m.tx), m.ty = std::floor(m.ty);
    OrbMatrix& matrix = *_matrix;
    static_cast<platform::Matrix&>(matrix) = m;
    camera.drawPixels(&frame, framePixels.get(), matrix, colorTransform.get(), blend, antialiasing, shader);
    return true;
}

bool OrbSprite::isSimpleRender(rt::Ref<OrbCamera> camera) {
    return OrbG::renderTile ? false : isSimpleRenderBlit(camera);
}

bool OrbSprite::isSimpleRenderBlit(rt::Ref<OrbCamera> camera) {
    if (!camera) return isUntransformed() && pixelPerfectRender.value_or(false);
    return isSimpleRenderOn(*camera);
}

bool OrbSprite::isUntransformed() const {
    // Scale has to be exactly 1, so a mirroring -1 fails, as does a set blend. A positive
    // bakedRotationAngle lets a nonzero angle through.
    return (angle == 0 || bakedRotationAngle > 0) && scale->x == 1 && scale->y == 1 && !blend;
}

bool OrbSprite::isSimpleRenderOn(const OrbCamera& camera) const {
    return isUntransformed() && pixelPerfectRender.value_or(camera.pixelPerfectRender);
}

void OrbSprite::drawSimple(rt::Ref<OrbCamera> camera) {
    getScreenPosition(_point, camera);
    // The origin is left out because without scaling or turning it cancels: drawComplexOn takes it
    // off and adds it back.
    _point->set(_point->x - offset->x, _point->y - offset->y);
    if (isPixelPerfectRender(camera)) _point->set(std::floor(_point->x), std::floor(_point->y));
    rt::deref(_flashPoint.get()).setTo(_point->x, _point->y);
    camera->copyPixels(drawnFrame(), framePixels.get(), _flashRect.get(), *_flashPoint, colorTransform.get(), blend,
                       antialiasing);
}

void OrbSprite::drawComplex(rt::Ref<OrbCamera> camera) { drawComplexOn(rt::deref(camera)); }

void OrbSprite::drawComplexOn(OrbCamera& camera) {
    OrbMatrix& matrix = rt::deref(_matrix);
    rt::deref(drawnFrame()).prepareMatrix(&matrix, 0, checkFlipX(), checkFlipY());
    // The order matters: the origin moves to (0, 0) so that scaling and turning happen about it,
    // and only then does the picture move to the screen. Moving it first would scale and swing the
    // position as well.
    matrix.translate(-origin->x, -origin->y);
    matrix.scale(scale->x, scale->y);
    if (bakedRotationAngle <= 0) {
        updateTrig();
        if (angle != 0) matrix.rotateWithTrig(_cosAngle, _sinAngle);
    }
    OrbBasePoint& point = rt::deref(_point);
    screenPositionInto(point, camera);
    // Adds back the origin taken off above. With screen x 100, offset 5 and origin 16 the point is
    // 111, and at scale 1, unrotated, the frame's left edge falls at 111 - 16 = 95.
    point.assign(point.x - offset->x + origin->x, point.y - offset->y + origin->y);
    matrix.translate(point.x, point.y);
    if (pixelPerfectRender.value_or(camera.pixelPerfectRender)) {
        matrix.tx = std::floor(matrix.tx);
        matrix.ty = std::floor(matrix.ty);
    }
    camera.drawPixels(_frame.get(), framePixels.get(), matrix, colorTransform.get(), blend, antialiasing, shader);
}

void OrbSprite::drawFrame(bool force) {
    // When blitting, a clean frame is recalculated only on force, with dirty raised before
    // calcFrame runs. Otherwise force makes no difference and each call recalculates.
    if (OrbG::renderBlit) {
        if (force || dirty) {
            dirty = true;
            calcFrame();
        }
    } else {
        dirty = true;
        calcFrame(true);
    }
}
