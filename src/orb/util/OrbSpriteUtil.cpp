// OrbSpriteUtil: vector shapes painted into a sprite's bitmap through the shared surface.
#include "orb/util/OrbSpriteUtil.h"

#include "orb/OrbCamera.h"
#include "orb/OrbSprite.h"
#include "orb/effects/OrbFlicker.h"
#include "orb/math/OrbPoint.h"
#include "platform/geom/ColorTransformObject.h"
#include "platform/geom/MatrixObject.h"
#include "platform/geom/RectangleObject.h"
#include "runtime/Error.h"

#include <algorithm>

// The surface must be defined before flashGfx, whose initializer reads it: statics of one file are
// initialized in the order they are defined. Shapes are recorded through flashGfx but painted from
// flashGfxSprite's graphics, so the two must stay a pair.
rt::Ref<platform::Sprite> OrbSpriteUtil::flashGfxSprite = rt::make<platform::Sprite>();
rt::Ref<platform::Graphics> OrbSpriteUtil::flashGfx = OrbSpriteUtil::flashGfxSprite->graphics();

namespace {

const rt::Name kThickness("thickness"), kColor("color"), kPixelHinting("pixelHinting"), kMiterLimit("miterLimit"),
    kMatrix("matrix"), kColorTransform("colorTransform"), kBlendMode("blendMode"), kClipRect("clipRect"),
    kSmoothing("smoothing");

// The top byte scaled to 0..1: 0x80FF0000 gives 128 / 255, about 0.5.
double alphaOf(uint32_t argb) { return double((argb >> 24) & 0xFF) / 255; }

// Writes `value` under `key` when the record holds nothing there.
void setDefault(rt::Record& record, rt::Name key, rt::Value value) {
    // A key that is present but holds null counts as missing. The write goes into the record
    // passed in, so a caller's own style record keeps the defaults afterwards.
    if (record.get(key).isNull()) record.set(key, std::move(value));
}

// A blend mode given by value or by its lower-case name; normal for anything else.
platform::BlendMode blendModeOf(const rt::Value& v) {
    // An unknown name falls back to normal here instead of raising; only values that are not
    // strings reach the conversion below.
    if (v.isString()) return platform::blendModeFromName(v.toString()).value_or(platform::BlendMode::NORMAL);
    return v.isNull() ? platform::BlendMode::NORMAL : rt::Convert<platform::BlendMode>::fromValue(v);
}

// One shape: `beginDraw`, the commands recorded on the shared surface, `endDraw`.
template <class Commands>
OrbSpriteUtil::SpriteRef drawShape(const OrbSpriteUtil::SpriteRef& sprite, uint32_t fillColor,
                                   const OrbSpriteUtil::Style& lineStyle, const OrbSpriteUtil::Style& drawStyle,
                                   Commands commands) {
    // The sprite is not touched until endDraw, so a failure while recording leaves its pixels as
    // they were. beginDraw has already dereferenced flashGfx with a null check, which is why the
    // next line can use it directly.
    OrbSpriteUtil::beginDraw(fillColor, lineStyle);
    commands(*OrbSpriteUtil::flashGfx);
    return OrbSpriteUtil::endDraw(sprite, drawStyle);
}

}  // namespace

void OrbSpriteUtil::beginDraw(uint32_t fillColor, const Style& lineStyle) {
    platform::Graphics& gfx = rt::deref(flashGfx);
    // The surface is shared by every shape, so what the previous one recorded has to go first, its
    // line style included.
    gfx.clear();
    setLineStyle(lineStyle);
    // Only a fill colour of exactly 0 means no fill. The alpha comes from the top byte, so
    // 0xFF0000 does begin a fill but with alpha 0, while 0xFFFF0000 is opaque red.
    if (fillColor != 0) gfx.beginFill(fillColor & 0xFFFFFF, alphaOf(fillColor));
}

// Ends the fill, then paints the recorded shape into the sprite. It expects beginDraw and the
// drawing commands to have run before it, and it leaves the recorded shape on the surface until
// the next clear.
OrbSpriteUtil::SpriteRef OrbSpriteUtil::endDraw(const SpriteRef& sprite, const Style& drawStyle) {
    rt::deref(flashGfx).endFill();
    return updateSpriteGraphic(sprite, drawStyle);
}

// The style reference is taken by value so that a null one can be replaced locally, but a record
// that was passed in is still the caller's and gets the smoothing default written into it.
OrbSpriteUtil::SpriteRef OrbSpriteUtil::updateSpriteGraphic(const SpriteRef& sprite, Style drawStyle) {
    if (!drawStyle) drawStyle = rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{
                        {kSmoothing, rt::Value(false)}});
    setDefault(*drawStyle, kSmoothing, rt::Value(false));
    platform::BitmapData& pixels = rt::deref(rt::deref(sprite).get_pixels());
    // Each of these three is a null pointer when the record has no such entry: the matrix is then
    // replaced by a default one, while the colour transform and clip rectangle are handed on as
    // null.
    const auto* matrix = drawStyle->get(kMatrix).as<platform::MatrixObject>();
    const auto* colorTransform = drawStyle->get(kColorTransform).as<platform::ColorTransformObject>();
    const auto* clipRect = drawStyle->get(kClipRect).as<platform::RectangleObject>();
    // Nothing clears the bitmap first, so successive shapes build up on what the sprite already
    // shows, combined by the blend mode.
    pixels.draw(*rt::deref(flashGfxSprite).graphics(), matrix ? platform::Matrix(*matrix) : platform::Matrix(),
                colorTransform, clipRect, drawStyle->get(kSmoothing).toBool(), blendModeOf(drawStyle->get(kBlendMode)));
    // The pixels were changed behind the sprite's back; the flag tells it that its bitmap is no
    // longer what it last prepared.
    sprite->dirty = true;
    return sprite;
}

void OrbSpriteUtil::setLineStyle(const Style& lineStyle) {
    // Without a style no line is set, and since beginDraw has just cleared the surface the shape
    // gets no outline.
    if (!lineStyle) return;
    const rt::Value color = lineStyle->get(kColor);
    // The colour is the one default not written back into the record: a missing one draws in
    // opaque black. A signed value keeps its bits through the cast, so -1 becomes 0xFFFFFFFF,
    // opaque white.
    const uint32_t argb = color.isNull() ? 0xFF000000u : uint32_t(color.toInt());
    setDefault(*lineStyle, kThickness, rt::Value(1.0));
    setDefault(*lineStyle, kPixelHinting, rt::Value(false));
    setDefault(*lineStyle, kMiterLimit, rt::Value(3.0));
    // The platform outlines with round joins and caps at any thickness; the hinting, scale mode,
    // caps, joint and miter settings stay in the record for whoever reads it.
    rt::deref(flashGfx).lineStyle(lineStyle->get(kThickness).toFloat(), argb & 0xFFFFFF, alphaOf(argb));
}

// Used for lines and curves, which would be invisible without an outline. Setting the colour here,
// before setLineStyle sees the record, makes their default WHITE instead of that method's black. A
// given record is completed in place and returned, not copied.
OrbSpriteUtil::Style OrbSpriteUtil::getDefaultLineStyle(Style lineStyle) {
    if (!lineStyle) lineStyle = rt::make<rt::Record>();
    setDefault(*lineStyle, kThickness, rt::Value(1.0));
    setDefault(*lineStyle, kColor, rt::Value(int32_t(WHITE)));
    return lineStyle;
}

// Writes the colour straight into the bitmap, bypassing the shared surface, so no blend mode or
// other draw style applies.
OrbSpriteUtil::SpriteRef OrbSpriteUtil::fill(const SpriteRef& sprite, uint32_t color) {
    OrbSprite& s = rt::deref(sprite);
    const rt::Ref<platform::BitmapData> pixels = s.get_pixels();
    rt::deref(pixels).fillRect(pixels->rect(), color);
    // When get_pixels hands back the frame bitmap itself, the fill has already landed there and no
    // refresh is requested; any other bitmap needs the flag.
    if (pixels != s.framePixels) s.dirty = true;
    return sprite;
}

OrbSpriteUtil::SpriteRef OrbSpriteUtil::drawLine(const SpriteRef& sprite, double startX, double startY, double endX,
                                                 double endY, Style lineStyle, const Style& drawStyle) {
    // The fill colour 0 makes beginDraw skip the fill, leaving the outline alone.
    return drawShape(sprite, 0, getDefaultLineStyle(std::move(lineStyle)), drawStyle, [&](platform::Graphics& g) {
        g.moveTo(startX, startY);
        g.lineTo(endX, endY);
    });
}

OrbSpriteUtil::SpriteRef OrbSpriteUtil::drawCurve(const SpriteRef& sprite, double startX, double startY,
                                                  double controlX, double controlY, double endX, double endY,
                                                  uint32_t fillColor, Style lineStyle, const Style& drawStyle) {
    // Unlike a straight line, a curve can enclose an area, so a fill colour is accepted; the
    // outline still gets its defaults when no style is given.
    return drawShape(sprite, fillColor, getDefaultLineStyle(std::move(lineStyle)), drawStyle,
                     [&](platform::Graphics& g) {
                         g.moveTo(startX, startY);
                         g.curveTo(controlX, controlY, endX, endY);
                     });
}

OrbSpriteUtil::SpriteRef OrbSpriteUtil::drawRect(const SpriteRef& sprite, double x, double y, double width,
                                                 double height, uint32_t fillColor, const Style& lineStyle,
                                                 const Style& drawStyle) {
    // The line style goes through without defaults, unlike for lines and curves: a null one means
    // a filled rectangle with no outline.
    return drawShape(sprite, fillColor, lineStyle, drawStyle,
                     [&](platform::Graphics& g) { g.drawRect(x, y, width, height); });
}

OrbSpriteUtil::SpriteRef OrbSpriteUtil::drawRoundRect(const SpriteRef& sprite, double x, double y, double width,
                                                      double height, double ellipseWidth, double ellipseHeight,
                                                      uint32_t fillColor, const Style& lineStyle,
                                                      const Style& drawStyle) {
    return drawShape(sprite, fillColor, lineStyle, drawStyle, [&](platform::Graphics& g) {
        g.drawRoundRect(x, y, width, height, ellipseWidth, ellipseHeight);
    });
}

OrbSpriteUtil::SpriteRef OrbSpriteUtil::drawRoundRectComplex(const SpriteRef& sprite, double x, double y,
                                                             double width, double height, double topLeftRadius,
                                                             double topRightRadius, double bottomLeftRadius,
                                                             double bottomRightRadius, uint32_t fillColor,
                                                             const Style& lineStyle, const Style& drawStyle) {
    return drawShape(sprite, fillColor, lineStyle, drawStyle, [&](platform::Graphics& g) {
        g.drawRoundRectComplex(x, y, width, height, topLeftRadius, topRightRadius, bottomLeftRadius, bottomRightRadius);
    });
}

OrbSpriteUtil::SpriteRef OrbSpriteUtil::drawCircle(const SpriteRef& sprite, double x, double y, double radius,
                                                   uint32_t fillColor, const Style& lineStyle,
                                                   const Style& drawStyle) {
    // On each axis -1 stands for the sprite's centre, and the other axis keeps its given value. A
    // circle therefore cannot be centred at exactly -1.
    if (x == -1 || y == -1) {
        OrbSprite& s = rt::deref(sprite);
        const OrbPoint::Ref midpoint = s.getGraphicMidpoint();
        // The midpoint is in the sprite's outer coordinates, and subtracting its position gives
        // bitmap ones: a midpoint of 116 for a sprite at x 100 becomes 16.
        if (x == -1) x = midpoint->x - s.x;
        if (y == -1) y = midpoint->y - s.y;
        // Gives the point back once both coordinates have been read; it must not be used after
        // this.
        midpoint->put();
    }
    // Any radius below 1, not just the default -1, is replaced by half the shorter frame side: a
    // 32 by 15 frame gives 7.5.
    if (radius < 1) {
        const OrbSprite& s = rt::deref(sprite);
        radius = std::min(s.frameWidth, s.frameHeight) / 2.0;
    }
    return drawShape(sprite, fillColor, lineStyle, drawStyle,
                     [&](platform::Graphics& g) { g.drawCircle(x, y, radius); });
}

OrbSpriteUtil::SpriteRef OrbSpriteUtil::drawEllipse(const SpriteRef& sprite, double x, double y, double width,
                                                    double height, uint32_t fillColor, const Style& lineStyle,
                                                    const Style& drawStyle) {
    return drawShape(sprite, fillColor, lineStyle, drawStyle,
                     [&](platform::Graphics& g) { g.drawEllipse(x, y, width, height); });
}

OrbSpriteUtil::SpriteRef OrbSpriteUtil::drawTriangle(const SpriteRef& sprite, double x, double y, double height,
                                                     uint32_t fillColor, const Style& lineStyle,
                                                     const Style& drawStyle) {
    return drawShape(sprite, fillColor, lineStyle, drawStyle, [&](platform::Graphics& g) {
        // The base is as wide as the triangle is high, with the apex above its middle. For x 0, y
        // 0 and height 10 the path is (5, 0), (10, 10), (0, 10) and back to (5, 0), the last line
        // closing the outline.
        g.moveTo(x + height / 2, y);
        g.lineTo(x + height, y + height);
        g.lineTo(x, y + height);
        g.lineTo(x + height / 2, y);
    });
}

OrbSpriteUtil::SpriteRef OrbSpriteUtil::drawPolygon(const SpriteRef& sprite, const rt::Ref<rt::Array>& vertices,
                                                    uint32_t fillColor, const Style& lineStyle,
                                                    const Style& drawStyle) {
    beginDraw(fillColor, lineStyle);
    auto& points = rt::deref(vertices).items;
    // An empty list yields a null value, so the dereference below raises before the list is
    // changed. This copy also keeps the first vertex alive for `start` once it is erased from the
    // list.
    const rt::Value first = points.empty() ? rt::Value() : points.front();
    const OrbBasePoint& start = rt::deref(first.as<OrbBasePoint>());
    // Taken out so that the loop below draws lines to the later vertices only. The list is the
    // caller's own, which is why it has to be put back.
    points.erase(points.begin());
    // The first vertex goes back to the front of the list even when a later one fails.
    struct Restore {
        // These are references, so the guard must be declared after what they refer to: it is then
        // destroyed first, on return or on a raise, while both still exist.
        rt::ValueList& points;
        const rt::Value& first;
        ~Restore() { points.insert(points.begin(), first); }
    } restore{points, first};
    flashGfx->moveTo(start.x, start.y);
    // A null or wrong entry raises here, before endDraw, so the sprite stays unpainted and the
    // next beginDraw clears the partial path.
    for (const rt::Value& v : points) {
        const OrbBasePoint& p = rt::deref(v.as<OrbBasePoint>());
        flashGfx->lineTo(p.x, p.y);
    }
    // No line is drawn back to the start: three vertices give two lines, and a closed triangular
    // outline needs the first vertex repeated at the end.
    return endDraw(sprite, drawStyle);
}

RT_REFLECT(OrbSpriteUtil, "orb.util.OrbSpriteUtil", rt::Object) {
    using S = OrbSpriteUtil;
    // Each braced list holds the defaults of the last parameters, in their order, so it must
    // change together with the signature; `none` stands for a null style.
    const rt::Value none;
    r.staticField("flashGfxSprite", &S::flashGfxSprite);
    r.staticField("flashGfx", &S::flashGfx);
    r.staticMethod("beginDraw", &S::beginDraw, {none});
    r.staticMethod("endDraw", &S::endDraw, {none});
    r.staticMethod("updateSpriteGraphic", &S::updateSpriteGraphic, {none});
    r.staticMethod("setLineStyle", &S::setLineStyle);
    r.staticMethod("getDefaultLineStyle", &S::getDefaultLineStyle, {none});
    r.staticMethod("fill", &S::fill);
    r.staticMethod("drawLine", &S::drawLine, {none, none});
    // Fill 0 leaves a curve unfilled unless a colour is passed, whereas the closed shapes below
    // default to WHITE.
    r.staticMethod("drawCurve", &S::drawCurve, {0, none, none});
    r.staticMethod("drawRect", &S::drawRect, {int32_t(S::WHITE), none, none});
    r.staticMethod("drawRoundRect", &S::drawRoundRect, {int32_t(S::WHITE), none, none});
    r.staticMethod("drawRoundRectComplex", &S::drawRoundRectComplex, {int32_t(S::WHITE), none, none});
    // The three -1.0 values are the ones drawCircle tests for: with no arguments but the sprite,
    // it draws the largest centred circle that fits the frame.
    r.staticMethod("drawCircle", &S::drawCircle, {-1.0, -1.0, -1.0, int32_t(S::WHITE), none, none});
    r.staticMethod("drawEllipse", &S::drawEllipse, {int32_t(S::WHITE), none, none});
    r.staticMethod("drawTriangle", &S::drawTriangle, {int32_t(S::WHITE), none, none});
    r.staticMethod("drawPolygon", &S::drawPolygon, {int32_t(S::WHITE), none, none});
    r.staticMethod("alphaMask", &S::alphaMask);
    r.staticMethod("alphaMaskOrbSprite", &S::alphaMaskOrbSprite);
    r.staticMethod("screenWrap", &S::screenWrap, {true, true, true, true});
    r.staticMethod("bound", &S::bound, {0.0, 0.0, 0.0, 0.0});
    r.staticMethod("cameraWrap", &S::cameraWrap, {none, OrbDirectionFlags::ANY});
    r.staticMethod("cameraBound", &S::cameraBound, {none, OrbDirectionFlags::ANY});
    r.staticMethod("space", &S::space, {none, none, false, none});
    r.staticMethod("fadeIn", &S::fadeIn, {1.0, none, none});
    r.staticMethod("fadeOut", &S::fadeOut, {1.0, none});
    r.staticMethod("alphaTween", &S::alphaTween);
    r.staticMethod("flicker", &S::flicker, {1.0, 0.04, true, true, none, none});
    r.staticMethod("isFlickering", &S::isFlickering);
    r.staticMethod("stopFlickering", &S::stopFlickering);
    r.staticMethod("flashTint", &S::flashTint, {int32_t(S::WHITE), 0.5, none, none});
    r.staticMethod("setTint", &S::setTint);
    r.staticMethod("setBrightness", &S::setBrightness);
}
