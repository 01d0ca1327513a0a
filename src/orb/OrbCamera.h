#pragma once

#include "orb/OrbBasic.h"
#include "orb/graphics/tile/OrbDrawQuadsItem.h"
#include "orb/graphics/tile/OrbDrawTrianglesItem.h"
#include "orb/math/OrbBasePoint.h"
#include "orb/math/OrbMatrix.h"
#include "orb/math/OrbRect.h"
#include "platform/geom/Rectangle.h"
#include "platform/display/Sprite.h"

// A view onto the game world that objects draw to. Each camera shows its drawing on `canvas`,
// carried on the stage by `flashSprite`.
class OrbFrame;
class OrbGraphic;

class OrbCamera : public OrbBasic {
    RT_CLASS(OrbCamera);

public:
    // The cameras of objects that name none; the camera front end's list, stood in for by a
    // group's cameras while the group draws.
    static rt::Ref<rt::Array> _defaultCameras;

    // Quad batches released by any camera, chained through `nextTyped`, for the next to start.
    static rt::Ref<OrbDrawQuadsItem> _storageTilesHead;
    // Triangle batches released by any camera, likewise.
    static rt::Ref<OrbDrawTrianglesItem> _storageTrianglesHead;

    static rt::Ref<rt::Array> get_defaultCameras() { return _defaultCameras; }
    static rt::Ref<rt::Array> set_defaultCameras(rt::Ref<rt::Array> cameras) { return _defaultCameras = std::move(cameras); }

    OrbCamera(double x = 0, double y = 0, int32_t width = 0, int32_t height = 0);

    double x;
    double y;
    int32_t width;
    int32_t height;
    // Background colour, 32-bit ARGB.
    uint32_t bgColor = 0xFF000000;
    bool useBgAlphaBlending = false;
    // Every batch this camera draws samples its bitmap smoothly.
    bool antialiasing = false;
    rt::Ref<platform::Sprite> flashSprite = rt::make<platform::Sprite>();
    rt::Ref<platform::Sprite> canvas = rt::make<platform::Sprite>();
    // Display filters of the camera's sprite, applied each update while `filtersEnabled`.
    rt::Value filters;
    bool filtersEnabled = true;
    // The magnification, and the one the camera was made with, at which `width` × `height`
    // camera pixels fill its area; pointers convert screen positions through both.
    double zoom = 1;
    double initialZoom = 1;
    // Margins of the visible view inside the camera's size.
    double viewMarginX = 0;
    double viewMarginY = 0;
    // The world point shown at the view's local origin; objects draw at their world position
    // minus `scroll` times their scroll factor.
    rt::Ref<OrbBasePoint> scroll = OrbBasePoint::get();
    // Whether objects that leave their own setting unset are drawn at whole pixels.
    bool pixelPerfectRender;
    // The flash and fade overlays of this frame (32-bit ARGB, alpha 0 to 1).
    uint32_t _fxFlashColor = 0;
    double _fxFlashAlpha = 0;
    uint32_t _fxFadeColor = 0;
    double _fxFadeAlpha = 0;
    // The draw stack of this frame: the batch started first and the one started last.
    rt::Ref<OrbDrawBaseItem> _headOfDrawStack;
    rt::Ref<OrbDrawBaseItem> _currentDrawItem;
    // The quad batch started last; older ones of the frame follow through `nextTyped`.
    rt::Ref<OrbDrawQuadsItem> _headTiles;
    // Scratch matrix of the draw calls.
    rt::Ref<OrbMatrix> _helperMatrix = rt::make<OrbMatrix>();
    // The triangle batch started last; older ones of the frame follow through `nextTyped`.
    rt::Ref<OrbDrawTrianglesItem> _headTriangles;
    // The culling rectangle of triangle meshes: the camera's own (0, 0, width, height).
    rt::Ref<OrbRect> _bounds = OrbRect::get();

    // Paints the visible view, grown by a pixel on every side, with the colour (its low 24 bits)
    // at the given alpha on the canvas graphics; an alpha of 0 paints nothing.
    void fill(uint32_t color, bool blendAlpha = true, double alpha = 1.0);
    // One step: the filters reach the camera's sprite.
    void update(double elapsed) override;
    // Adds the frame, placed by `matrix` in the canvas (camera pixels before zoom), to the quad
    // batch started last when it matches, else to a new one. Null blend and shader are values
    // of their own: they match only null.
    void drawPixels(const OrbFrame* frame, const platform::BitmapData* pixels, const platform::Matrix& matrix,
                    const platform::ColorTransform* transform = nullptr,
                    std::optional<platform::BlendMode> blend = std::nullopt, bool smoothing = false,
                    const rt::Ref<OrbGraphicsShader>& shader = nullptr);
    // As drawPixels, the frame unscaled at the point (plus its own offset).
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
    // repeating wrap, whatever `repeat` says.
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
    // Paints the flash and then the fade overlay above the frame.
    void drawFX();
    // Follows the game's new size and scale.
    void onResize();
    // Whether any of the rectangle (camera pixels) lies inside the visible view, edges
    // excluded; a weak rectangle goes back to its pool.
    bool containsRect(const rt::Ref<OrbRect>& rect) const;
    // Whether the point (camera pixels), grown by the width and height, lies inside the visible
    // view, edges excluded; a weak point goes back to its pool.
    bool containsPoint(const rt::Ref<OrbBasePoint>& point, double width = 0, double height = 0) const;
    // Gives `scroll` back to its pool after OrbBasic's destruction.
    void destroy() override;
};
