// OrbSprite: colour, frame pixels, stamping and pixel queries.
#include <algorithm>
#include <cmath>

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbSprite.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/math/OrbAngle.h"
#include "orb/graphics/frames/OrbImageFrame.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "orb/util/OrbBitmapDataUtil.h"
#include "runtime/Error.h"

namespace {

// A multiplier as a colour byte: nearest integer, halves up, within 0..255; NaN is 0.
uint32_t channelByte(double multiplier) {
    // The test must come first: std::clamp passes NaN through, and casting NaN to an integer is
    // undefined.
    if (std::isnan(multiplier)) return 0;
    // Clamped while still a double, since casting a value outside the integer's range is undefined
    // too. For example 0.5 gives floor(127.5 + 0.5) = 128, and 1.7 gives 434, cut to 255.
    return static_cast<uint32_t>(std::clamp(std::floor(multiplier * 255 + 0.5), 0.0, 255.0));
}

}  // namespace

double OrbSprite::set_alpha(double value) {
    // Compared before clamping, so 3.0 given to a sprite at alpha 1 gets past this test, is
    // clamped to 1 and still runs the update.
    if (alpha == value) return value;
    alpha = std::clamp(value, 0.0, 1.0);
    updateColorTransform();
    return alpha;
}

uint32_t OrbSprite::set_color(uint32_t value) {
    if (color == value) return value;
    color = value;
    updateColorTransform();
    return color;
}

void OrbSprite::updateColorTransform() {
    if (!colorTransform) return;
    useColorTransform = alpha != 1 || color != 0xFFFFFF;
    platform::ColorTransform& t = *colorTransform;
    if (useColorTransform) {
        // For example the tint 0xFF8000 gives red 1, green 128 / 255 (about 0.502) and blue 0.
        t.redMultiplier = ((color >> 16) & 0xFF) / 255.0;
        t.greenMultiplier = ((color >> 8) & 0xFF) / 255.0;
        t.blueMultiplier = (color & 0xFF) / 255.0;
        t.alphaMultiplier = alpha;
    } else {
        // Both branches write multipliers only; the offsets stay as setColorTransform last left
        // them.
        t.redMultiplier = t.greenMultiplier = t.blueMultiplier = t.alphaMultiplier = 1;
    }
    // The tint is painted into `framePixels` itself, so a new one needs them repainted from the
    // frame.
    dirty = true;
}

void OrbSprite::setColorTransform(double redMultiplier, double greenMultiplier, double blueMultiplier,
                                  double alphaMultiplier, double redOffset, double greenOffset, double blueOffset,
                                  double alphaOffset) {
    // The two setters run first because each may call updateColorTransform, which overwrites the
    // multipliers with values derived from `color` and `alpha`. The exact ones are written after
    // that: a red of 0.5 is stored in `color` as byte 128, which alone would give about 0.502.
    set_color(channelByte(redMultiplier) << 16 | channelByte(greenMultiplier) << 8 | channelByte(blueMultiplier));
    set_alpha(alphaMultiplier);
    platform::ColorTransform& t = *colorTransform;
    t.redMultiplier = redMultiplier;
    t.greenMultiplier = greenMultiplier;
    t.blueMultiplier = blueMultiplier;
    t.alphaMultiplier = alphaMultiplier;
    t.redOffset = redOffset;
    t.greenOffset = greenOffset;
    t.blueOffset = blueOffset;
    t.alphaOffset = alphaOffset;
    // Worked out again here because updateColorTransform looks at tint and alpha alone; a red
    // offset of 40 on a white, opaque sprite must also turn the transform on.
    useColorTransform = alpha != 1 || color != 0xFFFFFF || redOffset != 0 || greenOffset != 0 || blueOffset != 0;
    dirty = true;
}

std::optional<platform::BlendMode> OrbSprite::set_blend(std::optional<platform::BlendMode> value) {
    return blend = value;
}

bool OrbSprite::set_antialiasing(bool value) { return antialiasing = value; }

rt::Ref<OrbRect> OrbSprite::set_clipRect(rt::Ref<OrbRect> rect) {
    if (rect) rect->round();
    clipRect = rect;
    // Setting the current frame again is what recuts the drawn copy to the new rectangle. Without
    // a controller the index -1 lies outside the collection, so frameAt gives null and set_frame
    // takes the first frame.
    if (frames) set_frame(frameAt(animation ? animation->frameIndex : -1));
    return rect;
}

rt::Ref<platform::BitmapData> OrbSprite::get_pixels() { return graphic ? graphic->bitmap : nullptr; }

rt::Ref<platform::BitmapData> OrbSprite::set_pixels(rt::Ref<platform::BitmapData> pixels) {
    const std::optional<std::string> key = OrbG::bitmap->findKeyForBitmap(pixels);
    // A bitmap the cache already knows keeps its graphic; another is added under a fresh key, so
    // it cannot replace an existing entry. The graphic must be set before the next line, which
    // takes the frames from it.
    set_graphic(key ? OrbG::bitmap->get(*key) : OrbG::bitmap->add(rt::Value(pixels), false, OrbG::bitmap->getUniqueKey()));
    set_frames(graphic->get_imageFrame());
    return pixels;
}

bool OrbSprite::set_useFramePixels(bool value) {
    // Blitting draws from `framePixels`, so there the flag stays true whatever is asked, and true
    // is returned.
    if (OrbG::renderBlit) return useFramePixels = true;
    if (value != useFramePixels) {
        // Stored before the calls below, as updateFramePixels reads the flag to decide whether to
        // wrap the pixels in a graphic.
        useFramePixels = value;
        resetFrame();
        if (value) updateFramePixels();
    }
    return value;
}

void OrbSprite::calcFrame(bool runOnCpp) {
    checkEmptyFrame();
    // The tile renderer can draw from the cached graphic, so the pixels are built there only on
    // request; the check for a missing frame has run either way.
    if (OrbG::renderTile && !runOnCpp) return;
    updateFramePixels();
}

rt::Ref<platform::BitmapData> OrbSprite::updateFramePixels() {
    // Calling drawnFrame also makes an owed copy, which is why `_frame` can be read directly
    // below.
    if (!drawnFrame() || !dirty) return framePixels;
    // Here `_frame` is already cut from the finished pixels; painting from it again would apply
    // flips and tint twice.
    if (OrbG::renderTile && _frameGraphic) {
        // The drawn frame already shows these pixels.
        dirty = false;
        return framePixels;
    }
    const bool doFlipX = checkFlipX();
    const bool doFlipY = checkFlipY();
    // The plain paint serves only an unflipped regular frame; other frame types take the second
    // path even without a flip.
    if (!doFlipX && !doFlipY && _frame->type == OrbFrame::TYPE_REGULAR) {
        framePixels = _frame->paint(framePixels, _flashPointZero.get(), false, true);
    } else {
        framePixels = _frame->paintRotatedAndFlipped(framePixels, _flashPointZero.get(), 0, doFlipX, doFlipY, false, true);
    }
    // Must follow the paint, which writes the frame's untinted pixels.
    if (useColorTransform) framePixels->colorTransform(*_flashRect, *colorTransform);
    if (OrbG::renderTile && useFramePixels) {
        dropFrameGraphic();
        _frameGraphic = OrbGraphic::fromBitmapData(framePixels, false, std::nullopt, false);
        // From here on `_frame` refers to pixels that already hold the flips and the tint.
        _frame = _frameGraphic->get_imageFrame()->get_frame()->copyTo(_frame);
    }
    dirty = false;
    return framePixels;
}

rt::Ref<OrbGraphic> OrbSprite::set_frameGraphic(rt::Ref<OrbGraphic> value) {
    // Giving back the graphic already held must not destroy it; null just drops the old one.
    if (value != _frameGraphic) dropFrameGraphic();
    return _frameGraphic = std::move(value);
}

void OrbSprite::dropFrameGraphic() {
    if (!_frameGraphic) return;
    // The frame pixels outlive the graphic that wrapped them: they are repainted in place.
    _frameGraphic->bitmap = nullptr;
    _frameGraphic->destroy();
    _frameGraphic = nullptr;
}

void OrbSprite::stamp(rt::Ref<OrbSprite> brush, int32_t x, int32_t y) {
    OrbSprite& b = rt::deref(brush);
    // Refreshes the brush's `framePixels`, the source copied below.
    b.drawFrame();
    if (!graphic || !b.graphic) throw rt::Error(rt::Value("Cannot stamp to or from a OrbSprite with no graphics."));
    const platform::BitmapData& source = rt::deref(b.framePixels);
    platform::BitmapData& target = *graphic->bitmap;
    const OrbRect& shown = *rt::deref(frame).frame;

    if (isSimpleRenderBlit()) {
        // (x, y) counts from the current frame's corner in the sheet: with a frame at column 64, x
        // = 3 lands in column 67.
        _flashPoint->setTo(x + shown.x, y + shown.y);
        _flashRect2->width = source.width();
        _flashRect2->height = source.height();
        target.copyPixels(source, *_flashRect2, *_flashPoint, true);
        // The scratch rectangle was lent to the source's size and goes back to the graphic's size,
        // which it otherwise holds.
        _flashRect2->width = target.width();
        _flashRect2->height = target.height();
    } else {
        _matrix->identity();
        // The brush's origin is moved to (0, 0) first, so that scaling and turning pivot on it,
        // and is added back at the end. A brush 10 wide with origin 5 and scale 2, stamped at x =
        // 20 in a frame at column 0, covers 15 to 35, still centred on 25.
        _matrix->translate(-b.origin->x, -b.origin->y);
        _matrix->scale(b.scale->x, b.scale->y);
        if (b.angle != 0) _matrix->rotate(b.angle * OrbAngle::get_TO_RAD());
        _matrix->translate(x + shown.x + b.origin->x, y + shown.y + b.origin->y);
        target.draw(source, *_matrix, b.antialiasing);
    }
    if (OrbG::renderBlit) {
        // `framePixels` is a separate copy of the graphic's pixels, so it is repainted to show the
        // stamp.
        dirty = true;
        calcFrame();
    }
}

rt::Ref<rt::Array> OrbSprite::replaceColor(uint32_t color, uint32_t newColor, bool fetchPositions) {
    // This changes the graphic's whole bitmap, not just the current frame, so other sprites
    // sharing that graphic show the new colour too.
    const auto positions = OrbBitmapDataUtil::replaceColor(rt::deref(get_pixels()), static_cast<int32_t>(color),
                                                           static_cast<int32_t>(newColor), fetchPositions);
    if (!fetchPositions || !positions) return nullptr;
    dirty = true;
    auto list = rt::make<rt::Array>();
    for (const auto& point : *positions) list->items.push_back(rt::Value(point));
    return list;
}

bool OrbSprite::pixelsOverlapPoint(rt::Ref<OrbBasePoint> point, int32_t mask, rt::Ref<OrbCamera> camera) {
    const std::optional<uint32_t> pixel = getPixelAt(std::move(point), std::move(camera));
    // The top byte is the pixel's opacity. With the default mask of 0xFF only a fully opaque pixel
    // on a sprite at alpha 1 passes; a point outside the frame gives false.
    return pixel && (*pixel >> 24) * alpha >= mask;
}

std::optional<uint32_t> OrbSprite::getPixelAt(rt::Ref<OrbBasePoint> worldPoint, rt::Ref<OrbCamera> camera) {
    // The mapped point goes into the scratch `_point`, where pixelAtPoint expects it, so each
    // query overwrites the last one's result.
    transformWorldToPixels(std::move(worldPoint), std::move(camera), _point);
    return pixelAtPoint();
}

std::optional<uint32_t> OrbSprite::getPixelAtScreen(rt::Ref<OrbBasePoint> screenPoint, rt::Ref<OrbCamera> camera) {
    transformScreenToPixels(std::move(screenPoint), std::move(camera), _point);
    return pixelAtPoint();
}

std::optional<uint32_t> OrbSprite::pixelAtPoint() {
    const bool inside = _point->x >= 0 && _point->x <= frameWidth && _point->y >= 0 && _point->y <= frameHeight;
    if (!inside || !frame) return std::nullopt;
    // A query may come before the next draw, so pending changes are painted now.
    updateFramePixels();
    if (!framePixels) return std::nullopt;
    // Both coordinates are known to be 0 or more here, so the cast rounds down: 3.9 reads column
    // 3.
    return framePixels->getPixel32(static_cast<int>(_point->x), static_cast<int>(_point->y));
}

rt::Ref<OrbBasePoint> OrbSprite::transformWorldToPixels(rt::Ref<OrbBasePoint> worldPoint, rt::Ref<OrbCamera> camera,
                                                        rt::Ref<OrbBasePoint> result) {
    if (!camera) camera = OrbG::camera;
    const OrbBasePoint& world = rt::deref(worldPoint);
    // World to screen is a subtraction of the scroll: x = 500 with a scroll of 300 gives 200. The
    // temporary point is weak and is given back by transformScreenToPixels.
    rt::Ref<OrbBasePoint> screenPoint = OrbBasePoint::weak(world.x - camera->scroll->x, world.y - camera->scroll->y);
    worldPoint->putWeak();
    return transformScreenToPixels(std::move(screenPoint), std::move(camera), std::move(result));
}

rt::Ref<OrbBasePoint> OrbSprite::transformScreenToPixels(rt::Ref<OrbBasePoint> screenPoint,
                                                         rt::Ref<OrbCamera> camera, rt::Ref<OrbBasePoint> result) {
    const OrbBasePoint& screen = rt::deref(screenPoint);
    // Copied out first, because `result` may be the same object as `screenPoint` and is
    // overwritten with the sprite's position on the next line.
    const double screenX = screen.x, screenY = screen.y;
    result = getScreenPosition(std::move(result), std::move(camera));
    toFramePixels(screenX, screenY, *result);
    screenPoint->putWeak();
    return result;
}

rt::Ref<OrbBasePoint> OrbSprite::transformWorldToPixelsSimple(rt::Ref<OrbBasePoint> worldPoint,
                                                              rt::Ref<OrbBasePoint> result) {
    const OrbBasePoint& world = rt::deref(worldPoint);
    const double worldX = world.x, worldY = world.y;
    // Takes the sprite's world position, so no camera or scroll enters the result.
    result = getPosition(std::move(result));
    toFramePixels(worldX, worldY, *result);
    worldPoint->putWeak();
    return result;
}

void OrbSprite::toFramePixels(double pointX, double pointY, OrbBasePoint& position) const {
    // For a sprite at 100 with offset 0, origin 8 and scale 2, the point 116 gives (116 - 100 - 8)
    // / 2 = 4 from the pivot, and frame pixel 12 once the origin is added back. A scale of 0 gives
    // infinity or NaN, which the range test in pixelAtPoint turns into null.
    double px = (pointX - position.x + offset->x - origin->x) * (1 / scale->x);
    double py = (pointY - position.y + offset->y - origin->y) * (1 / scale->y);
    // Turned back by the angle about (0, 0), keeping the length; no turn stays exact.
    if (angle != 0) {
        const double length = std::sqrt(px * px + py * py);
        // At angle 90 the point (0, 10) has length 10 and direction 90, so it turns back to
        // direction 0, which is (10, 0).
        const double degrees = std::atan2(py, px) * OrbAngle::get_TO_DEG() - angle;
        px = length * std::cos(degrees * OrbAngle::get_TO_RAD());
        py = length * std::sin(degrees * OrbAngle::get_TO_RAD());
    }
    position.set(px + origin->x, py + origin->y);
}
