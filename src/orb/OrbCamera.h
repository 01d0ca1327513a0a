#pragma once

#include <optional>

#include "orb/OrbBasic.h"
#include "orb/OrbCameraFollowStyle.h"
#include "orb/graphics/tile/OrbDrawQuadsItem.h"
#include "orb/graphics/tile/OrbDrawTrianglesItem.h"
#include "orb/math/OrbBasePoint.h"
#include "orb/math/OrbMatrix.h"
#include "orb/math/OrbRect.h"
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "platform/geom/PointObject.h"
#include "platform/geom/Rectangle.h"
#include "platform/geom/RectangleObject.h"

class OrbFrame;
class OrbGraphic;
class OrbObject;
class OrbSprite;
namespace platform {
class DisplayObject;
class Graphics;
}

// A view onto the game world: a rectangle of the game screen (`x`, `y`, game pixels) showing
// `width` × `height` camera pixels of the world from `scroll`, magnified by `zoom` about its centre,
// tinted, faded and rotated as a whole. Objects draw into its draw stack; the stack's batches land
// on `canvas`, under the clip `_scrollRect`, under `flashSprite`, which the camera front end puts on
// the game's display. Without a hardware context (OrbG.renderBlit) objects draw straight into the
// `buffer` bitmap instead, shown through `_flashBitmap` in place of `canvas`. Geometry and setters
// live in OrbCamera.cpp, following in OrbCameraFollow.cpp, effects in OrbCameraEffects.cpp, view
// queries in OrbCameraView.cpp, the draw stack in OrbCameraDraw.cpp and the blitting path's
// drawing in OrbCameraBlit.cpp.
class OrbCamera : public OrbBasic {
    RT_CLASS(OrbCamera);

public:
    // Zoom of cameras created or zoomed with 0.
    static double defaultZoom;
    // The cameras of objects that name none: the camera front end's `defaults`, stood in for by a
    // group's cameras while the group draws.
    static rt::Ref<rt::Array> _defaultCameras;
    // Quad batches released by any camera, chained through `nextTyped`, for the next to start.
    static rt::Ref<OrbDrawQuadsItem> _storageTilesHead;
    // Triangle batches released by any camera, likewise.
    static rt::Ref<OrbDrawTrianglesItem> _storageTrianglesHead;
    // Scratch of the blitting path's triangles: the moved vertices, the sprite whose graphics
    // draws them, the default position and the vertices' bounds.
    static std::vector<double> drawVertices;
    static rt::Ref<platform::Sprite> trianglesSprite;
    static rt::Ref<OrbBasePoint> renderPoint;
    static rt::Ref<OrbRect> renderRect;

    static rt::Ref<rt::Array> get_defaultCameras() { return _defaultCameras; }
    static rt::Ref<rt::Array> set_defaultCameras(rt::Ref<rt::Array> cameras) { return _defaultCameras = std::move(cameras); }

    // A width or height of 0 or less takes the game's; a zoom of 0 takes `defaultZoom`.
    OrbCamera(double x = 0, double y = 0, int32_t width = 0, int32_t height = 0, double zoom = 0);
    // The batches of a frame link each other both ways (the stack's `next`, the kind's older
    // `nextTyped`): a camera let go of mid-frame unlinks them, so they go with it.
    ~OrbCamera() override;

    // Left and top edge of the camera's area on the game screen, game pixels.
    double x = 0;
    double y = 0;
    // Magnification in effect on each axis, and the same times the stage scale.
    double scaleX = 0;
    double scaleY = 0;
    double totalScaleX = 0;
    double totalScaleY = 0;
    // Follow set-up (OrbCameraFollow.cpp).
    std::optional<OrbCameraFollowStyle> style;
    rt::Ref<OrbObject> target;
    rt::Ref<OrbBasePoint> targetOffset = OrbBasePoint::get();
    double followLerp = 0;
    rt::Ref<OrbRect> deadzone;
    std::optional<double> minScrollX;
    std::optional<double> maxScrollX;
    std::optional<double> minScrollY;
    std::optional<double> maxScrollY;
    // The world point shown at the camera's local origin before zoom; objects draw at their world
    // position minus `scroll` times their scroll factor.
    rt::Ref<OrbBasePoint> scroll = OrbBasePoint::get();
    // Blitting: the camera's drawing surface, `width` × `height`, its top-left corner at the view
    // margin; null on the hardware path.
    rt::Ref<platform::BitmapData> buffer;
    // Background colour filled at the start of every drawn frame, 32-bit ARGB.
    uint32_t bgColor = 0xFF000000;
    // Blitting: a sprite whose graphic is `buffer`; null on the hardware path.
    rt::Ref<OrbSprite> screen;
    bool useBgAlphaBlending = false;
    // The camera's root display object.
    rt::Ref<platform::Sprite> flashSprite = rt::make<platform::Sprite>();
    // Whether objects that leave their own setting unset are drawn at whole pixels.
    bool pixelPerfectRender = false;
    // Whole-pixel shake offsets; unset follows `pixelPerfectRender`.
    std::optional<bool> pixelPerfectShake;
    // Camera pixels across and down the view at `initialZoom`.
    int32_t width = 0;
    int32_t height = 0;
    double zoom = 0;
    // Camera pixels hidden on each side by zooming beyond `initialZoom` (negative below it).
    double viewMarginX = 0;
    double viewMarginY = 0;
    // Camera-local to buffer transform of the blitting path, and whether it is in use (the zoom
    // is below `initialZoom` on some axis).
    rt::Ref<OrbMatrix> _blitMatrix = rt::make<OrbMatrix>();
    bool _useBlitMatrix = false;
    double alpha = 1;
    // Rotation of the whole view, degrees.
    double angle = 0;
    // Tint: its red, green and blue become the canvas's colour multipliers.
    uint32_t color = 0xFFFFFFFF;
    // Every batch this camera draws samples its bitmap smoothly.
    bool antialiasing = false;
    // How far ahead of a moving sprite target to aim, per unit of its last step's movement.
    rt::Ref<OrbBasePoint> followLead = OrbBasePoint::get();
    bool filtersEnabled = true;
    // Blitting: the area of `buffer` that fills cover, and where they land.
    rt::Ref<platform::RectangleObject> _flashRect;
    rt::Ref<platform::PointObject> _flashPoint = rt::make<platform::PointObject>();
    // Stage-pixel offset from the camera's top-left corner to its centre.
    rt::Ref<OrbBasePoint> _flashOffset = OrbBasePoint::get();
    // Effect state (OrbCameraEffects.cpp); callbacks are function values without arguments.
    uint32_t _fxFlashColor = 0;
    double _fxFlashDuration = 0;
    rt::Value _fxFlashComplete;
    double _fxFlashAlpha = 0;
    uint32_t _fxFadeColor = 0;
    rt::Ref<OrbBasePoint> _lastTargetPosition;
    rt::Ref<OrbBasePoint> _scrollTarget = OrbBasePoint::get();
    double _fxFadeDuration = 0;
    bool _fxFadeIn = false;
    rt::Value _fxFadeComplete;
    double _fxFadeAlpha = 0;
    double _fxShakeIntensity = 0;
    double _fxShakeDuration = 0;
    rt::Value _fxShakeComplete;
    int32_t _fxShakeAxes = 0x11;
    rt::Ref<OrbBasePoint> _point = OrbBasePoint::get();
    // Display filters of `flashSprite`, applied each update while `filtersEnabled`.
    rt::Value filters;
    // Zoom at which `width` × `height` camera pixels fill the camera's area; fixed at construction.
    double initialZoom = 1;
    // Blitting: the bitmap that fills are composited from, `width` × `height`.
    rt::Ref<platform::BitmapData> _fill;
    // Blitting: shows `buffer` in place of `canvas`.
    rt::Ref<platform::Bitmap> _flashBitmap;
    // Clipping container of the camera's area, child of `flashSprite`.
    rt::Ref<platform::Sprite> _scrollRect = rt::make<platform::Sprite>();
    // The culling rectangle of triangle meshes: the camera's own (0, 0, width, height).
    rt::Ref<OrbRect> _bounds = OrbRect::get();
    // Receives the draw stack's drawing calls, magnified and placed by the zoom; null when
    // blitting.
    rt::Ref<platform::Sprite> canvas;
    // Scratch matrix and point of the draw calls.
    rt::Ref<OrbMatrix> _helperMatrix = rt::make<OrbMatrix>();
    rt::Ref<platform::PointObject> _helperPoint = rt::make<platform::PointObject>();
    // The draw stack of this frame: the batch started last and the one started first.
    rt::Ref<OrbDrawBaseItem> _currentDrawItem;
    rt::Ref<OrbDrawBaseItem> _headOfDrawStack;
    // The quad batch started last; older ones of the frame follow through `nextTyped`.
    rt::Ref<OrbDrawQuadsItem> _headTiles;
    // The triangle batch started last; older ones of the frame follow through `nextTyped`.
    rt::Ref<OrbDrawTrianglesItem> _headTriangles;
    // The batches of the draw stack in the order they were started, out of scripts' reach: the
    // links above are fields a script can write, so the camera continues, renders and gives back
    // these.
    std::vector<rt::Ref<OrbDrawBaseItem>> drawItems;

    // View properties, computed on every read from the margins, the size and `scroll`.
    double get_viewOffsetX() const { return viewMarginX; }
    double set_viewOffsetX(double value) { return viewMarginX = value; }
    double get_viewOffsetY() const { return viewMarginY; }
    double set_viewOffsetY(double value) { return viewMarginY = value; }
    double get_viewOffsetWidth() const { return width - viewMarginX; }
    double get_viewOffsetHeight() const { return height - viewMarginY; }
    double get_viewMarginLeft() const { return viewMarginX; }
    double get_viewMarginTop() const { return viewMarginY; }
    double get_viewMarginRight() const { return width - viewMarginX; }
    double get_viewMarginBottom() const { return height - viewMarginY; }
    double get_viewWidth() const { return width - 2 * viewMarginX; }
    double get_viewHeight() const { return height - 2 * viewMarginY; }
    double get_viewX() const { return scroll->x + viewMarginX; }
    double get_viewY() const { return scroll->y + viewMarginY; }
    double get_viewLeft() const { return get_viewX(); }
    double get_viewTop() const { return get_viewY(); }
    double get_viewRight() const { return scroll->x + width - viewMarginX; }
    double get_viewBottom() const { return scroll->y + height - viewMarginY; }

    // Geometry and size (OrbCamera.cpp).
    void setScale(double x, double y);
    double set_zoom(double value);
    // A value of 0 or less, or the current one, is ignored; the argument comes back either way.
    int32_t set_width(int32_t value);
    int32_t set_height(int32_t value);
    void setSize(int32_t width, int32_t height);
    double set_x(double value);
    double set_y(double value);
    void setPosition(double x = 0, double y = 0);
    // Follows a new stage scale; `flashSprite` moves at the next update.
    void onResize();
    void calcMarginX();
    void calcMarginY();
    void calcOffsetX() { calcMarginX(); }
    void calcOffsetY() { calcMarginY(); }
    void updateScrollRect();
    void updateFlashOffset();
    void updateFlashSpritePosition();
    void updateInternalSpritePositions();
    void updateBlitMatrix();
    // Blitting: gives `buffer`, `_fill` and `_flashRect` the camera's current size when it
    // changed, then re-derives the blit matrix. Nothing on the hardware path.
    void checkResize();
    // Stores the value clamped to 0..1; the canvas gets it unclamped.
    double set_alpha(double value);
    double set_angle(double value);
    // Only the canvas's red, green and blue multipliers change.
    uint32_t set_color(uint32_t value);
    bool set_antialiasing(bool value);
    bool set_visible(bool value) override;
    // Copies the scroll bounds, the target and (with a target) the dead zone.
    OrbCamera* copyFrom(const rt::Ref<OrbCamera>& camera);
    // Follow, scroll bounds, flash, fade, filters, rest position, then shake.
    void update(double elapsed) override;
    void destroy() override;
    // A camera has no cameras of its own: each of these raises.
    rt::Ref<OrbCamera> get_camera() override;
    rt::Ref<OrbCamera> set_camera(rt::Ref<OrbCamera> camera) override;
    rt::Ref<rt::Array> get_cameras() override;
    rt::Ref<rt::Array> set_cameras(rt::Ref<rt::Array> cameras) override;

    // Following and scroll bounds (OrbCameraFollow.cpp). A null style is LOCKON; a null lerp is
    // 60 / OrbG.updateFramerate.
    void follow(const rt::Ref<OrbObject>& target, std::optional<OrbCameraFollowStyle> style = std::nullopt,
                std::optional<double> lerp = std::nullopt);
    void snapToTarget();
    // Centres the view on the point at once; a weak point goes back to its pool.
    void focusOn(const rt::Ref<OrbBasePoint>& point);
    // Clamped to 0..60 / OrbG.updateFramerate.
    virtual double set_followLerp(double value);
    void setScrollBounds(std::optional<double> minX, std::optional<double> maxX, std::optional<double> minY,
                         std::optional<double> maxY);
    void setScrollBoundsRect(double x = 0, double y = 0, double width = 0, double height = 0,
                             bool updateWorld = false);
    // Clamps a scroll position to the bounds, widened by what the zoom hides; the same point back.
    OrbBasePoint* bindScrollPos(OrbBasePoint* scrollPos);
    void updateScroll();
    void updateFollow();

    // Effects (OrbCameraEffects.cpp).
    void flash(uint32_t color = 0xFFFFFFFF, double duration = 1, const rt::Value& onComplete = {}, bool force = false);
    void fade(uint32_t color = 0xFF000000, double duration = 1, bool fadeIn = false, const rt::Value& onComplete = {},
              bool force = false);
    void shake(double intensity = 0.05, double duration = 0.5, const rt::Value& onComplete = {}, bool force = true,
               std::optional<int32_t> axes = std::nullopt);
    // Ends all three effects without their callbacks and puts `flashSprite` back at rest.
    void stopFX();
    void completeFade();
    void updateFlash(double elapsed);
    void updateFade(double elapsed);
    void updateShake(double elapsed);
    // Paints the flash and then the fade overlay above the frame.
    void drawFX();
    // Paints the visible view, grown by a pixel on every side, with the colour (its low 24 bits)
    // at the given alpha on the graphics (the canvas's when null); an alpha of 0 paints nothing.
    // Blitting: fills the whole buffer with the ARGB colour, composited over it when
    // `blendAlpha`, else replacing it; the alpha and graphics are not used.
    void fill(uint32_t color, bool blendAlpha = true, double fxAlpha = 1.0, platform::Graphics* graphics = nullptr);
    // Stores the array itself; it reaches `flashSprite` at the next update.
    void setFilters(const rt::Value& filters) { this->filters = filters; }
    rt::Value get__filters() const { return filters; }
    rt::Value set__filters(const rt::Value& value) { return filters = value; }

    // View rectangle, containment tests and transforms (OrbCameraView.cpp).
    // The visible area in camera pixels, into `rect` or a pooled rectangle.
    rt::Ref<OrbRect> getViewMarginRect(rt::Ref<OrbRect> rect = nullptr) const;
    [[deprecated("use getViewMarginRect")]] rt::Ref<OrbRect> getViewRect(rt::Ref<OrbRect> rect = nullptr) const {
        return getViewMarginRect(std::move(rect));
    }
    // Whether the box at the point (camera pixels) overlaps the visible view, edges excluded; a
    // weak point goes back to its pool.
    bool containsPoint(const rt::Ref<OrbBasePoint>& point, double width = 0, double height = 0) const;
    // The same for a rectangle; a weak rectangle goes back to its pool.
    bool containsRect(const rt::Ref<OrbRect>& rect) const;
    // Whether a box (camera pixels) overlaps the visible view; edges do not count.
    bool overlapsView(double x, double y, double width, double height) const {
        return x + width > get_viewMarginLeft() && x < get_viewMarginRight() && y + height > get_viewMarginTop() &&
               y < get_viewMarginBottom();
    }
    // Camera pixels to the blitting buffer's; unchanged on the hardware path.
    OrbBasePoint* transformPoint(OrbBasePoint* point) const;
    OrbBasePoint* transformVector(OrbBasePoint* vector) const;
    OrbRect* transformRect(OrbRect* rect) const;
    // Gives a display object placed in world coordinates the camera's magnification, scroll and
    // zoom offset, so that under `_scrollRect` it lines up with what the camera draws.
    platform::DisplayObject* transformObject(platform::DisplayObject* object) const;

    // Draw stack (OrbCameraDraw.cpp).
    // Adds the frame, placed by `matrix` in the canvas (camera pixels before zoom), to the quad
    // batch started last when it matches, else to a new one. Null blend and shader are values
    // of their own: they match only null. Blitting: draws `pixels` (the frame's, already
    // coloured) into the buffer instead; nothing without pixels.
    void drawPixels(const OrbFrame* frame, const platform::BitmapData* pixels, const platform::Matrix& matrix,
                    const platform::ColorTransform* transform = nullptr,
                    std::optional<platform::BlendMode> blend = std::nullopt, bool smoothing = false,
                    const rt::Ref<OrbGraphicsShader>& shader = nullptr);
    // As drawPixels, the frame unscaled at the point (plus its own offset). Blitting: copies
    // `sourceRect` of `pixels` (else paints the frame) into the buffer at the point.
    void copyPixels(const OrbFrame* frame, const platform::BitmapData* pixels, const platform::Rectangle* sourceRect,
                    const platform::Point& destPoint, const platform::ColorTransform* transform = nullptr,
                    std::optional<platform::BlendMode> blend = std::nullopt, bool smoothing = false,
                    const rt::Ref<OrbGraphicsShader>& shader = nullptr);
    // The quad batch to add to: the one started last when everything matches, else a new or
    // reused item linked at the end of the stack.
    rt::Ref<OrbDrawQuadsItem> startQuadBatch(const rt::Ref<OrbGraphic>& graphic, bool colored,
                                             bool hasColorOffsets = false,
                                             std::optional<platform::BlendMode> blend = std::nullopt,
                                             bool smoothing = false, const rt::Ref<OrbGraphicsShader>& shader = nullptr);
    // Adds a mesh (see OrbDrawTrianglesItem::addTriangles), moved by `position` and culled
    // against the camera, to the triangle batch started last when it matches, else to a new one.
    // The batch is coloured by vertex colours or RGB multipliers. Meshes always sample with a
    // repeating wrap, whatever `repeat` says. Blitting: the mesh is drawn textured into the buffer
    // (wrapping by `repeat`, uncoloured) unless it lies wholly outside the camera.
    void drawTriangles(const rt::Ref<OrbGraphic>& graphic, std::span<const double> vertices,
                       std::span<const int32_t> indices, std::span<const double> uvtData,
                       std::span<const int32_t> colors = {}, OrbBasePoint* position = nullptr,
                       std::optional<platform::BlendMode> blend = std::nullopt, bool repeat = false,
                       bool smoothing = false, const platform::ColorTransform* transform = nullptr,
                       const rt::Ref<OrbGraphicsShader>& shader = nullptr);
    // The triangle batch to add to: the one started last when it has the same graphic,
    // smoothing, colour use, blend mode, colour offsets and shader, else a new one.
    rt::Ref<OrbDrawTrianglesItem> startTrianglesBatch(const rt::Ref<OrbGraphic>& graphic, bool smoothing = false,
                                                      bool colored = false,
                                                      std::optional<platform::BlendMode> blend = std::nullopt,
                                                      bool hasColorOffsets = false,
                                                      const rt::Ref<OrbGraphicsShader>& shader = nullptr);
    // A new or reused triangle batch with these settings, linked at the end of the stack.
    rt::Ref<OrbDrawTrianglesItem> getNewDrawTrianglesItem(const rt::Ref<OrbGraphic>& graphic, bool smoothing = false,
                                                          bool colored = false,
                                                          std::optional<platform::BlendMode> blend = std::nullopt,
                                                          bool hasColorOffsets = false,
                                                          const rt::Ref<OrbGraphicsShader>& shader = nullptr);
    // Empties the draw stack of the last frame; its batches go to the reuse lists.
    void clearDrawStack();
    // Draws the batches of the stack on the canvas, in the order they were started.
    void render();

private:
    // The display object that shows the camera's drawing: `canvas`, or `_flashBitmap` when
    // blitting (null once destroyed).
    platform::DisplayObject* view() const;
    // The blitting forms of the entry points above (OrbCameraBlit.cpp).
    void blitPixels(const platform::BitmapData* pixels, const platform::Matrix& matrix,
                    std::optional<platform::BlendMode> blend, bool smoothing);
    void blitCopy(const OrbFrame* frame, const platform::BitmapData* pixels, const platform::Rectangle* sourceRect,
                  const platform::Point& destPoint, bool smoothing);
    void blitTriangles(const OrbGraphic& graphic, std::span<const double> vertices, std::span<const int32_t> indices,
                       std::span<const double> uvtData, OrbBasePoint* position, bool repeat, bool smoothing);
    void blitFill(uint32_t color, bool blendAlpha);
    // Stores a new positive size of one axis and re-derives the geometry; the value back either way.
    int32_t resizeAxis(int32_t& size, int32_t value, void (OrbCamera::*calcMargin)());
    // Tells the camera front end's `cameraResized` listeners.
    void dispatchResized();
};
