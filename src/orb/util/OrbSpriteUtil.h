#pragma once

#include <cstdint>
#include <optional>

#include "orb/util/OrbDirectionFlags.h"
#include "platform/display/Graphics.h"
#include "platform/display/Sprite.h"
#include "runtime/Record.h"
#include "runtime/Reflect.h"

class OrbCamera;
class OrbFlicker;
class OrbObject;
class OrbSprite;

// Static helpers on sprites: vector shapes painted into a sprite's bitmap (OrbSpriteUtil.cpp), and
// alpha masks, screen and camera placement, spacing, fades, flicker, tints and brightness
// (OrbSpriteUtilEffects.cpp).
//
// Every shape is recorded on one shared vector surface, `flashGfx`, and rasterised from
// `flashGfxSprite` into the bitmap of the sprite's graphic (its `pixels`, in that bitmap's pixel
// space). The surface is cleared when the next shape begins, so drawing is not re-entrant: main
// thread only. Line styles are records with the optional keys "thickness", "color",
// "pixelHinting", "miterLimit", "jointStyle", "capsStyle" and "scaleMode"; draw styles are records
// with the optional keys "matrix", "colorTransform", "blendMode", "clipRect" and "smoothing".
// Defaults are written into the records given.
class OrbSpriteUtil : public rt::Object {
    RT_CLASS(OrbSpriteUtil);

public:
    using Style = rt::Ref<rt::Record>;
    using SpriteRef = rt::Ref<OrbSprite>;
    static constexpr uint32_t WHITE = 0xFFFFFFFF;

    // The source of every rasterisation, and the surface that shapes are recorded on: the
    // sprite's graphics when the class starts; each can be replaced by name on its own.
    static rt::Ref<platform::Sprite> flashGfxSprite;
    static rt::Ref<platform::Graphics> flashGfx;

    // ---- Drawing ----

    // Clears the surface, applies the line style and, for a colour other than 0, starts a fill.
    static void beginDraw(uint32_t fillColor, const Style& lineStyle = nullptr);
    static SpriteRef endDraw(const SpriteRef& sprite, const Style& drawStyle = nullptr);
    // Rasterises `flashGfxSprite` over the sprite's bitmap and marks the sprite dirty.
    static SpriteRef updateSpriteGraphic(const SpriteRef& sprite, Style drawStyle = nullptr);
    // No outline for a null style; else thickness 1, pixelHinting false and miterLimit 3 are
    // written where absent, and a missing colour outlines in opaque black.
    static void setLineStyle(const Style& lineStyle);
    // The style (a new one for null) completed with thickness 1 and opaque white.
    static Style getDefaultLineStyle(Style lineStyle = nullptr);
    // Every pixel of the sprite's bitmap becomes `color`, alpha included.
    static SpriteRef fill(const SpriteRef& sprite, uint32_t color);

    static SpriteRef drawLine(const SpriteRef& sprite, double startX, double startY, double endX, double endY,
                              Style lineStyle = nullptr, const Style& drawStyle = nullptr);
    static SpriteRef drawCurve(const SpriteRef& sprite, double startX, double startY, double controlX,
                               double controlY, double endX, double endY, uint32_t fillColor = 0,
                               Style lineStyle = nullptr, const Style& drawStyle = nullptr);
    static SpriteRef drawRect(const SpriteRef& sprite, double x, double y, double width, double height,
                              uint32_t fillColor = WHITE, const Style& lineStyle = nullptr,
                              const Style& drawStyle = nullptr);
    static SpriteRef drawRoundRect(const SpriteRef& sprite, double x, double y, double width, double height,
                                   double ellipseWidth, double ellipseHeight, uint32_t fillColor = WHITE,
                                   const Style& lineStyle = nullptr, const Style& drawStyle = nullptr);
    static SpriteRef drawRoundRectComplex(const SpriteRef& sprite, double x, double y, double width, double height,
                                          double topLeftRadius, double topRightRadius, double bottomLeftRadius,
                                          double bottomRightRadius, uint32_t fillColor = WHITE,
                                          const Style& lineStyle = nullptr, const Style& drawStyle = nullptr);
    // A centre coordinate of -1 is the middle of the frame; a radius below 1 is half the frame's
    // smaller side.
    static SpriteRef drawCircle(const SpriteRef& sprite, double x = -1, double y = -1, double radius = -1,
                                uint32_t fillColor = WHITE, const Style& lineStyle = nullptr,
                                const Style& drawStyle = nullptr);
    static SpriteRef drawEllipse(const SpriteRef& sprite, double x, double y, double width, double height,
                                 uint32_t fillColor = WHITE, const Style& lineStyle = nullptr,
                                 const Style& drawStyle = nullptr);
    // Apex at (x + height / 2, y), base from (x, y + height) to (x + height, y + height).
    static SpriteRef drawTriangle(const SpriteRef& sprite, double x, double y, double height,
                                  uint32_t fillColor = WHITE, const Style& lineStyle = nullptr,
                                  const Style& drawStyle = nullptr);
    // An open outline through the points in order (the fill closes itself); the list is left as
    // it was given.
    static SpriteRef drawPolygon(const SpriteRef& sprite, const rt::Ref<rt::Array>& vertices,
                                 uint32_t fillColor = WHITE, const Style& lineStyle = nullptr,
                                 const Style& drawStyle = nullptr);

    // ---- Effects and placement ----

    // The source image (a bitmap, a bitmap class or an asset id) with the mask's alpha, as the
    // sprite's new pixels; null, the sprite untouched, when an image cannot be resolved.
    static SpriteRef alphaMask(const SpriteRef& sprite, const rt::Value& source, const rt::Value& mask);
    // The sprite's pixels with the mask sprite's alpha (over the sprite's hitbox size) as the
    // output sprite's new pixels.
    static SpriteRef alphaMaskOrbSprite(const SpriteRef& sprite, const SpriteRef& mask, const SpriteRef& output);
    // Moves a sprite that left the game screen to the opposite edge.
    static SpriteRef screenWrap(const SpriteRef& sprite, bool left = true, bool right = true, bool top = true,
                                bool bottom = true);
    // Keeps the frame within the box; a maximum of 0 or less is the game's size.
    static SpriteRef bound(const SpriteRef& sprite, double minX = 0, double maxX = 0, double minY = 0,
                           double maxY = 0);
    // Moves a sprite that left the camera's view by one of `edges` just outside the opposite side.
    static SpriteRef cameraWrap(const SpriteRef& sprite, rt::Ref<OrbCamera> camera = nullptr,
                                int32_t edges = OrbDirectionFlags::ANY);
    // Pushes a sprite that crossed one of `edges` of the camera's view back to that edge.
    static SpriteRef cameraBound(const SpriteRef& sprite, rt::Ref<OrbCamera> camera = nullptr,
                                 int32_t edges = OrbDirectionFlags::ANY);
    // Lays the objects out from the start position at even spacing on each axis that has one;
    // with `spaceFromBounds` the spacing is the gap after each object's size.
    static void space(const rt::Ref<rt::Array>& objects, double startX, double startY,
                      std::optional<double> horizontalSpacing = std::nullopt,
                      std::optional<double> verticalSpacing = std::nullopt, bool spaceFromBounds = false,
                      const rt::Value& position = {});
    static SpriteRef fadeIn(const SpriteRef& sprite, double duration = 1, std::optional<bool> resetAlpha = std::nullopt,
                            const rt::Value& onComplete = {});
    static SpriteRef fadeOut(const SpriteRef& sprite, double duration = 1, const rt::Value& onComplete = {});
    static void alphaTween(const SpriteRef& sprite, double value);
    static rt::Ref<OrbFlicker> flicker(OrbObject* object, double duration = 1, double interval = 0.04,
                                       bool endVisibility = true, bool forceRestart = true,
                                       const rt::Value& completionCallback = {},
                                       const rt::Value& progressCallback = {});
    static bool isFlickering(OrbObject* object);
    static OrbObject* stopFlickering(OrbObject* object);
    // Tints the sprite with the colour (as far as its alpha allows) and fades the tint out over
    // the duration along `ease` (default: sqrt(1 - t²)).
    static SpriteRef flashTint(const SpriteRef& sprite, uint32_t color = WHITE, double duration = 0.5,
                               const rt::Value& ease = {}, const rt::Value& onComplete = {});
    // Mixes the tint's RGB into the sprite's colours by the tint's alpha.
    static void setTint(const SpriteRef& sprite, uint32_t tint);
    // Brightens towards white (positive) or darkens towards black (negative); not clamped.
    static void setBrightness(const SpriteRef& sprite, double brightness);
};
