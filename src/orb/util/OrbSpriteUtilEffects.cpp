// OrbSpriteUtil: alpha masks, placement on the screen and the camera, spacing, fades, flicker and
// colour-transform tints.
#include <algorithm>
#include <cmath>
#include <optional>

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbSprite.h"
#include "orb/effects/OrbFlicker.h"
#include "orb/math/OrbPoint.h"
#include "orb/math/OrbRect.h"
#include "orb/system/OrbAssets.h"
#include "orb/tweens/OrbTween.h"
#include "orb/tweens/misc/NumTween.h"
#include "orb/util/OrbSpriteUtil.h"
#include "runtime/Error.h"
#include "runtime/Function.h"

namespace {

const rt::Name kOnComplete("onComplete");

// Halves go up, so 127.5 becomes 128 and -2.5 becomes -2. NaN passes through unchanged, which is
// why flashTint tests for it before it converts to an integer.
double rounded(double v) { return std::floor(v + 0.5); }

// The sprite's pixels become a copy of `pixels` whose alpha is the mask's, over `area`.
rt::Ref<platform::BitmapData> maskedCopy(const platform::BitmapData& pixels, const platform::BitmapData& mask,
                                         const platform::Rectangle& area) {
    // The clone keeps the source bitmap as it was, which matters when the pixels belong to a
    // shared asset. Its colours stay those of `pixels`; copyChannel then replaces alpha alone, and
    // only inside `area`, with the mask laid at the top left corner and not scaled.
    rt::Ref<platform::BitmapData> copy = pixels.clone();
    copy->copyChannel(mask, area, platform::Point{0, 0}, platform::BitmapData::ALPHA, platform::BitmapData::ALPHA);
    return copy;
}

// The update function of a fade: each tweened value becomes the sprite's alpha.
rt::Value alphaTweenOf(const OrbSpriteUtil::SpriteRef& sprite) {
    // The closure holds its own reference to the sprite, because the tween calls it long after the
    // fade method has returned. A call without arguments counts as alpha 0.
    return rt::Value(rt::makeFunction("alphaTween", 1, [sprite](std::span<const rt::Value> args) {
        OrbSpriteUtil::alphaTween(sprite, args.empty() ? 0.0 : args[0].toFloat());
        return rt::Value();
    }));
}

// The key is written even when the callback is null. flashTint avoids that by passing null options
// instead of calling this.
rt::Value completionOptions(const rt::Value& onComplete) {
    return rt::Value(rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{{kOnComplete, onComplete}}));
}

// The screen bounds of the sprite on the camera, and the offset from a screen position plus the
// camera's scroll to the matching sprite position; both pooled, returned by `release`.
struct CameraPlacement {
    // A plain reference, not an owning one: the camera has to outlive the placement.
    OrbCamera& camera;
    rt::Ref<OrbRect> bounds;
    OrbPoint::Ref offset;

    // `bounds` is declared before `offset` and is ready when the body reads it. Scroll is
    // subtracted here and added back in toX, so the sprite moves by exactly the distance between
    // the wanted and the current screen position. With sprite x 100, bounds x 40 and scroll 50 the
    // offset is 10, and toX(0) gives 60, which is 40 to the left.
    CameraPlacement(OrbSprite& sprite, OrbCamera& camera)
        : camera(camera), bounds(sprite.getScreenBounds(OrbRect::get(), rt::Ref<OrbCamera>(&camera))) {
        offset = OrbPoint::get(sprite.x - bounds->x - camera.scroll->x, sprite.y - bounds->y - camera.scroll->y);
    }
    // Gives both objects back on scope exit, so neither may be used after the placement is gone. A
    // copy of this struct would put the same pair back twice.
    ~CameraPlacement() {
        bounds->put();
        offset->put();
    }
    double toX(double screenX) const { return screenX + camera.scroll->x + offset->x; }
    double toY(double screenY) const { return screenY + camera.scroll->y + offset->y; }
};

// A null argument means the camera OrbG::camera holds at the moment of the call.
OrbCamera& cameraOr(const rt::Ref<OrbCamera>& camera) { return rt::deref(camera ? camera : OrbG::camera); }

// One axis of the camera placement: the screen position for bounds from `start` of `size` against
// the view's `low` and `high` margins, or none. Wrapping moves a sprite that left by one side
// entirely just outside the other; bounding pushes one that crossed a side back to it. The low
// side is tried first, the high one only when it did not apply.
std::optional<double> placeAxis(bool lowEdge, bool highEdge, double start, double size, double low, double high,
                                bool wrap) {
    // Take a view from 0 to 640 and a size of 32. Wrapping sends start -40 (end -8) to 640 and
    // start 650 to -32; bounding sends start -5 to 0 and start 620 (end 652) to 608. The
    // comparisons are strict, so a sprite that has just been wrapped to 640 or -32 touches the
    // view's edge without counting as outside, and the next call does not throw it back.
    const double end = start + size;
    if (lowEdge && (wrap ? end < low : start < low)) return wrap ? high : low;
    if (highEdge && (wrap ? start > high : end > high)) return (wrap ? low : high) - size;
    return std::nullopt;
}

// Shared body of cameraWrap and cameraBound. The bounds are measured once, before either axis is
// moved, and both axes work from that measurement. They are independent, so a sprite past a corner
// is moved on x and on y in one call, while an axis that needs no change never reaches its setter.
OrbSpriteUtil::SpriteRef placeOnCamera(const OrbSpriteUtil::SpriteRef& sprite, const rt::Ref<OrbCamera>& camera,
                                       int32_t edges, bool wrap) {
    OrbSprite& s = rt::deref(sprite);
    const CameraPlacement at(s, cameraOr(camera));
    const OrbRect& b = *at.bounds;
    const OrbCamera& c = at.camera;
    if (auto x = placeAxis(edges & OrbDirectionFlags::LEFT, edges & OrbDirectionFlags::RIGHT, b.x, b.width,
                           c.get_viewMarginLeft(), c.get_viewMarginRight(), wrap))
        s.set_x(at.toX(*x));
    if (auto y = placeAxis(edges & OrbDirectionFlags::UP, edges & OrbDirectionFlags::DOWN, b.y, b.height,
                           c.get_viewMarginTop(), c.get_viewMarginBottom(), wrap))
        s.set_y(at.toY(*y));
    return sprite;
}

}  // namespace

// Both images are resolved before the sprite is touched, so a failure of either leaves it as it
// was. The masked area is the whole source image, and the sprite receives a fresh copy, never the
// resolved bitmap itself.
OrbSpriteUtil::SpriteRef OrbSpriteUtil::alphaMask(const SpriteRef& sprite, const rt::Value& source,
                                                  const rt::Value& mask) {
    const rt::Ref<platform::BitmapData> data = OrbAssets::resolveBitmapData(source);
    const rt::Ref<platform::BitmapData> maskData = OrbAssets::resolveBitmapData(mask);
    if (!data || !maskData) return nullptr;
    const auto copy = maskedCopy(*data, *maskData, data->rect());
    rt::deref(sprite).set_pixels(copy);
    return sprite;
}

OrbSpriteUtil::SpriteRef OrbSpriteUtil::alphaMaskOrbSprite(const SpriteRef& sprite, const SpriteRef& mask,
                                                           const SpriteRef& output) {
    OrbSprite& s = rt::deref(sprite);
    s.drawFrame(false);
    // The area comes from the sprite's width and height, not from its bitmap. Pixels of the bitmap
    // beyond that area keep their own alpha.
    const platform::Rectangle area{0, 0, s.get_width(), s.get_height()};
    // The copy is complete before set_pixels runs, so `output` may be the same sprite as `sprite`
    // or `mask`.
    const auto copy = maskedCopy(rt::deref(s.get_pixels()), rt::deref(rt::deref(mask).get_pixels()), area);
    rt::deref(output).set_pixels(copy);
    return output;
}

OrbSpriteUtil::SpriteRef OrbSpriteUtil::screenWrap(const SpriteRef& sprite, bool left, bool right, bool top,
                                                   bool bottom) {
    // Compares the sprite's own x and y with the game size; no camera takes part. A frame 32 wide
    // wraps on the left once x is -16 or less, when its middle reaches the edge, and on the right
    // once x reaches OrbG::width. The else lets only one side act per axis in a call.
    OrbSprite& s = rt::deref(sprite);
    if (left && s.x + s.frameWidth / 2.0 <= 0) s.set_x(OrbG::width);
    else if (right && s.x >= OrbG::width) s.set_x(0);
    if (top && s.y + s.frameHeight / 2.0 <= 0) s.set_y(OrbG::height);
    else if (bottom && s.y >= OrbG::height) s.set_y(0);
    return sprite;
}

OrbSpriteUtil::SpriteRef OrbSpriteUtil::bound(const SpriteRef& sprite, double minX, double maxX, double minY,
                                              double maxY) {
    OrbSprite& s = rt::deref(sprite);
    // The default has to be chosen before the frame size is subtracted. A box of 20 around a frame
    // of 32 gives a maximum of -12, which would otherwise be mistaken for a request for the game's
    // size.
    if (maxX <= 0) maxX = OrbG::width;
    if (maxY <= 0) maxY = OrbG::height;
    maxX -= s.frameWidth;
    maxY -= s.frameHeight;
    // The maximum is applied last and therefore wins when the box is smaller than the frame. In a
    // game 640 wide, a frame of 32 is held between minX and 608.
    s.set_x(std::min(std::max(s.x, minX), maxX));
    s.set_y(std::min(std::max(s.y, minY), maxY));
    return sprite;
}

OrbSpriteUtil::SpriteRef OrbSpriteUtil::cameraWrap(const SpriteRef& sprite, rt::Ref<OrbCamera> camera,
                                                   int32_t edges) {
    return placeOnCamera(sprite, camera, edges, true);
}

OrbSpriteUtil::SpriteRef OrbSpriteUtil::cameraBound(const SpriteRef& sprite, rt::Ref<OrbCamera> camera,
                                                    int32_t edges) {
    return placeOnCamera(sprite, camera, edges, false);
}

void OrbSpriteUtil::space(const rt::Ref<rt::Array>& objects, double startX, double startY,
                          std::optional<double> horizontalSpacing, std::optional<double> verticalSpacing,
                          bool spaceFromBounds, const rt::Value& position) {
    const std::vector<rt::Value>& items = rt::deref(objects).items;
    // The index check makes an empty list reach rt::deref as null, just like a null entry, instead
    // of reading past the end.
    auto objectAt = [&items](size_t i) -> OrbObject& {
        return rt::deref(i < items.size() ? items[i].as<OrbObject>() : nullptr);
    };
    // When a position function is given, it alone is responsible for moving the object; this
    // method then sets no coordinate itself.
    auto place = [&position](OrbObject& object, double x, double y) {
        if (!position.isNull()) {
            const rt::Value args[3] = {rt::Value(rt::Ref<OrbObject>(&object)), rt::Value(x), rt::Value(y)};
            rt::callValue(position, std::span<const rt::Value>(args));
        } else {
            object.set_x(x);
            object.set_y(y);
        }
    };
    OrbObject& first = objectAt(0);
    // An axis without spacing takes the first object's own coordinate, so placing that object
    // changes nothing there.
    double runningX = horizontalSpacing ? startX : first.x;
    double runningY = verticalSpacing ? startY : first.y;
    double prevWidth = horizontalSpacing && spaceFromBounds ? first.get_width() : 0;
    double prevHeight = verticalSpacing && spaceFromBounds ? first.get_height() : 0;
    place(first, runningX, runningY);
    // With startX 10, spacing 5 and objects 20, 30 and 40 wide, `spaceFromBounds` gives x 10, 35
    // and 70; without it the positions are 10, 15 and 20.
    for (size_t i = 1; i < items.size(); ++i) {
        OrbObject& object = objectAt(i);
        // Starting from the object's own position leaves an axis without spacing where it was.
        double x = object.x, y = object.y;
        if (horizontalSpacing) runningX = x = runningX + prevWidth + *horizontalSpacing;
        if (verticalSpacing) runningY = y = runningY + prevHeight + *verticalSpacing;
        place(object, x, y);
        // Read after the object is placed, so a size changed by the position function counts
        // towards the next gap.
        if (spaceFromBounds) prevWidth = object.get_width(), prevHeight = object.get_height();
    }
}

OrbSpriteUtil::SpriteRef OrbSpriteUtil::fadeIn(const SpriteRef& sprite, double duration,
                                               std::optional<bool> resetAlpha, const rt::Value& onComplete) {
    // The reset must come before the tween reads alpha as its starting value. Without it a sprite
    // at 0.4 fades from 0.4 to 1 over the whole duration.
    if (resetAlpha.value_or(false)) rt::deref(sprite).set_alpha(0);
    OrbTween::num(rt::deref(sprite).alpha, 1, duration, completionOptions(onComplete), alphaTweenOf(sprite));
    return sprite;
}

OrbSpriteUtil::SpriteRef OrbSpriteUtil::fadeOut(const SpriteRef& sprite, double duration,
                                                const rt::Value& onComplete) {
    OrbTween::num(rt::deref(sprite).alpha, 0, duration, completionOptions(onComplete), alphaTweenOf(sprite));
    return sprite;
}

void OrbSpriteUtil::alphaTween(const SpriteRef& sprite, double value) { rt::deref(sprite).set_alpha(value); }

rt::Ref<OrbFlicker> OrbSpriteUtil::flicker(OrbObject* object, double duration, double interval, bool endVisibility,
                                           bool forceRestart, const rt::Value& completionCallback,
                                           const rt::Value& progressCallback) {
    return OrbFlicker::flicker(object, duration, interval, endVisibility, forceRestart, completionCallback,
                               progressCallback);
}

bool OrbSpriteUtil::isFlickering(OrbObject* object) { return OrbFlicker::isFlickering(object); }

OrbObject* OrbSpriteUtil::stopFlickering(OrbObject* object) {
    OrbFlicker::stopFlickering(object);
    return object;
}

OrbSpriteUtil::SpriteRef OrbSpriteUtil::flashTint(const SpriteRef& sprite, uint32_t color, double duration,
                                                  const rt::Value& ease, const rt::Value& onComplete) {
    // Stays null when there is no callback. Otherwise the wrapper drops whatever the tween passes,
    // and onComplete is called without arguments.
    rt::Value options;
    if (!onComplete.isNull())
        options = completionOptions(rt::Value(rt::makeFunction("onComplete", 1, [onComplete](std::span<const rt::Value>) {
            return rt::callValue(onComplete);
        })));
    // The colour's alpha sets the peak strength and its RGB stays fixed for the whole flash:
    // 0x80FF0000 starts as red at 128/255, about half strength.
    const uint32_t rgb = color & 0xFFFFFF;
    const double alpha0 = double(color >> 24) / 255;
    auto update = [sprite, ease, rgb, alpha0](std::span<const rt::Value> args) {
        const double n = args.empty() ? 0.0 : args[0].toFloat();
        // The eased value is the strength left at progress n, not the progress itself. The default
        // curve gives 1 at n = 0, 0.8 at 0.6 and 0 at 1, so a custom ease has to fall from 1 to 0
        // for the tint to fade out.
        double eased;
        if (ease.isNull()) {
            eased = std::sqrt(1 - n * n);
        } else {
            const rt::Value arg[1] = {rt::Value(n)};
            eased = rt::callValue(ease, std::span<const rt::Value>(arg)).toFloat();
        }
        const double level = rounded(eased * alpha0 * 255);
        // The square root is NaN for n above 1, and a custom ease may return any number.
        // Converting NaN or an out-of-range double to uint32_t is undefined, so NaN becomes no
        // tint and the rest is held to one byte.
        const double a = std::isnan(level) ? 0.0 : std::clamp(level, 0.0, 255.0);
        setTint(sprite, (uint32_t(a) << 24) | rgb);
        return rt::Value();
    };
    OrbTween::num(0, 1, duration, options, rt::Value(rt::makeFunction("flashTint", 1, update)));
    return sprite;
}

// Each colour channel c becomes c * (1 - f) + tint * f, while the sprite's alpha is left alone.
// For 0x80FF0000, f is 128/255: a white pixel keeps 127 in each channel and red gains 128, giving
// 255, 127, 127. A tint alpha of 0 yields the identity transform, which is how flashTint ends
// without a trace.
void OrbSpriteUtil::setTint(const SpriteRef& sprite, uint32_t tint) {
    const double f = double(tint >> 24) / 255;
    auto offset = [tint, f](int shift) { return rounded(double((tint >> shift) & 0xFF) * f); };
    rt::deref(sprite).setColorTransform(1 - f, 1 - f, 1 - f, 1, offset(16), offset(8), offset(0), 0);
}

void OrbSpriteUtil::setBrightness(const SpriteRef& sprite, double brightness) {
    const double m = 1 - std::abs(brightness);
    const double o = brightness * 255 >= 0 ? rounded(brightness * 255) : 0;
    rt::deref(sprite).setColorTransform(m, m, m, 1, o, o, o, 0);
}
