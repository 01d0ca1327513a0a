#pragma once

#include <optional>
#include <string>

#include "orb/OrbObject.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/graphics/frames/OrbFramesCollection.h"
#include "orb/math/OrbMatrix.h"
#include "platform/display/BlendMode.h"
#include "platform/geom/ColorTransformObject.h"
#include "platform/geom/PointObject.h"
#include "platform/geom/RectangleObject.h"
#include "runtime/MadeOnUse.h"
#include "runtime/Maps.h"

class OrbAnimationController;

// The drawable game object: one frame of a cached graphic with its own animations, transform
// (origin, offset, scale, angle, flips), colour (tint, alpha, colour transform, blend, shader)
// and clipping.
//
// The sprite never owns its bitmap: it counts itself as one user of `graphic`, shows a frame of
// the collection `frames` (shared between sprites) and draws its own working copy `_frame` of
// the current frame, clipped to `clipRect`. Every setter and the operations below marked
// virtual are overridden by subclasses (sprite groups, text), so the sprite's own code calls
// them through the virtual table too.
class OrbSprite : public OrbObject {
    RT_CLASS(OrbSprite);

public:
    // The `antialiasing` of new sprites.
    static bool defaultAntialiasing;
    // The embedded image a sprite without a frame shows.
    static constexpr const char* PLACEHOLDER_KEY = "orb/images/logo/default.png";

    // `graphic` is anything `loadGraphic` takes; null loads nothing.
    explicit OrbSprite(double x = 0, double y = 0, const rt::Value& graphic = rt::Value());
    ~OrbSprite() override;

    // The fields that every frame's update and draw read come first, so that they share as few
    // cache lines as they can; the rest follow.

    // The sprite's animations; owned.
    rt::Ref<OrbAnimationController> animation;
    // The sprite's own copy of the current frame's pixels, flipped and coloured; owned.
    rt::Ref<platform::BitmapData> framePixels;
    // Whether the tile renderer draws `framePixels` instead of the cached graphic.
    bool useFramePixels = true;
    bool antialiasing = defaultAntialiasing;
    // `framePixels` must be rebuilt before it is next used.
    bool dirty = true;
    bool flipX = false;
    bool flipY = false;
    bool _angleChanged = true;
    // Whether `colorTransform` differs from neutral.
    bool useColorTransform = false;
    int32_t frameWidth = 0;
    int32_t frameHeight = 0;
    rt::Ref<OrbGraphic> graphic;
    // Degrees between the frames of a pre-rotated sheet; above 0 the angle picks a frame.
    double bakedRotationAngle = 0;
    double alpha = 1.0;
    // Pivot of rotation and scaling, in frame pixels from the frame's top-left corner.
    rt::Ref<OrbBasePoint> origin;
    // How far up and left of (x, y) the frame is drawn.
    rt::Ref<OrbBasePoint> offset;
    rt::Ref<OrbBasePoint> scale;
    std::optional<platform::BlendMode> blend;
    // Neutral until a colour, alpha or selection tint is given; made when first used.
    rt::MadeOnUse<platform::ColorTransformObject> colorTransform = nullptr;
    // Null: the graphic's own shader.
    rt::Ref<OrbGraphicsShader> shader;
    // What is drawn: a copy of `frame`, clipped to `clipRect`; rewritten in place. A sprite with
    // `framesCopiedWhenDrawn` copies an unclipped frame when it is next drawn or its copy read
    // (`drawnFrame`, by name `_frame`). Code of the class reads it through `drawnFrame`.
    rt::Ref<OrbFrame> _frame;
    // Drawing scratch, made when first drawn.
    rt::MadeOnUse<OrbMatrix> _matrix = nullptr;
    // `origin` times `scale`, written by getScreenBounds; not pooled.
    rt::MadeOnUse<OrbBasePoint> _scaledOrigin = nullptr;
    double _sinAngle = 0;
    double _cosAngle = 1;

private:
    // The turn of the last screen bounds, for the next ones at the same angle.
    OrbRect::Turn _boundsTurn;

public:
    rt::Ref<OrbFrame> frame;
    rt::Ref<OrbFramesCollection> frames;
    // The direction the sprite faces, a set of OrbDirectionFlags bits.
    int32_t facing = OrbDirectionFlags::RIGHT;
    // Tint; only the red, green and blue bytes act.
    uint32_t color = 0xFFFFFF;
    // In frame pixels; the drawn frame keeps only what lies inside.
    rt::Ref<OrbRect> clipRect;
    // Tile rendering with `useFramePixels`: the uncached graphic wrapping `framePixels`.
    rt::Ref<OrbGraphic> _frameGraphic;
    int32_t _facingHorizontalMult = 1;
    int32_t _facingVerticalMult = 1;
    // The drawing scratch points and the facing table are made when first used (most sprites
    // never blit nor set a facing flip); `initVars` leaves them to that.
    rt::MadeOnUse<platform::PointObject> _flashPoint = nullptr;
    // (0, 0, frameWidth, frameHeight).
    rt::Ref<platform::RectangleObject> _flashRect;
    // (0, 0, graphic width, graphic height); scratch of `stamp`.
    rt::Ref<platform::RectangleObject> _flashRect2;
    rt::MadeOnUse<platform::PointObject> _flashPointZero = nullptr;
    rt::Ref<OrbBasePoint> _halfSize;
    // Facing value -> record {x, y} of the flips to apply for it.
    rt::MadeOnUse<rt::IntMap> _facingFlip;

    // Construction and destruction.
    void initVars() override;
    void destroy() override;

    // Graphic and frames.
    // A copy of this sprite's graphic, frames, animations and clip as a plain sprite.
    virtual rt::Ref<OrbSprite> clone();
    virtual OrbSprite* loadGraphicFromSprite(rt::Ref<OrbSprite> sprite);
    // The cached graphic of the source (graphic, bitmap or asset key), whole or cut into frames
    // of the given size (0: square frames in a strip when animated, else the whole image).
    virtual OrbSprite* loadGraphic(const rt::Value& graphic, bool animated = false, int32_t frameWidth = 0,
                                   int32_t frameHeight = 0, bool unique = false,
                                   std::optional<std::string> key = std::nullopt);
    // A cached sheet of `rotations` turned copies of the source (or of its square frame at
    // `frame` when 0 or more), shown by picking the frame for the angle.
    virtual OrbSprite* loadRotatedGraphic(const rt::Value& graphic, int32_t rotations = 16, int32_t frame = -1,
                                          bool antialiasing = false, bool autoBuffer = false,
                                          std::optional<std::string> key = std::nullopt);
    OrbSprite* loadRotatedFrame(rt::Ref<OrbFrame> frame, int32_t rotations = 16, bool antialiasing = false,
                                bool autoBuffer = false);
    // A solid rectangle graphic from the cache (the key "<w>x<h>:<colour>" unless given).
    virtual OrbSprite* makeGraphic(int32_t width, int32_t height, uint32_t color = 0xFFFFFFFF, bool unique = false,
                                   std::optional<std::string> key = std::nullopt);
    // Changes the frame collection, keeping the animations and the current one playing.
    OrbSprite* setFrames(rt::Ref<OrbFramesCollection> frames, bool saveAnimations = true);
    // Frame size, hitbox, origin and flash rectangles from the current frame.
    virtual void resetHelpers();
    void resetFrame();
    void resetSize();
    void resetFrameSize();
    void resetSizeFromFrame();
    // Hook run when frames are set or copied from another sprite.
    void graphicLoaded() {}
    // Loads the placeholder when there is no frame or the graphic was destroyed. A sprite that
    // found no library listing the placeholder asks again only once something it looked at has
    // changed (see `placeholderStillMissing`).
    void checkEmptyFrame() {
        if (!hasDrawnFrame() || (graphic && graphic->get_isDestroyed())) replaceEmptyFrame();
        settleFrame();
    }
    // `_frame`, the copy of the frame last set made first when it is owed.
    OrbFrame* drawnFrame() const {
        const_cast<OrbSprite*>(this)->settleFrame();
        return _frame.get();
    }
    // Whether there is a drawn frame, made or owed, without making it.
    bool hasDrawnFrame() const { return _frame || owedFrameOf_; }
    // Makes the owed copy of the frame last set, if any.
    void settleFrame() {
        if (owedFrameOf_) [[unlikely]] copyOwedFrame();
    }
    int32_t get_numFrames() const { return frames ? frames->get_numFrames() : 0; }

    // Transform, bounds and drawing.
    void centerOrigin();
    void centerOffsets(bool adjustPosition = false);
    // Hitbox of the scaled frame, centred on the unscaled frame; origin at the frame's centre.
    virtual void updateHitbox();
    // Scales the frame to the size; 0 on one side keeps the aspect ratio.
    virtual void setGraphicSize(double width = 0, double height = 0);
    rt::Ref<OrbBasePoint> getGraphicMidpoint(rt::Ref<OrbBasePoint> point = nullptr);
    // The screen rectangle the drawn frame covers on the camera.
    virtual rt::Ref<OrbRect> getScreenBounds(rt::Ref<OrbRect> newRect = nullptr, rt::Ref<OrbCamera> camera = nullptr);
    rt::Ref<OrbRect> getRotatedBounds(rt::Ref<OrbRect> newRect = nullptr) override;
    bool isOnScreen(rt::Ref<OrbCamera> camera = nullptr) override;
    double set_angle(double value) override;
    void updateTrig();
    void setFacingFlip(int32_t direction, bool flipX, bool flipY);
    // The flips to draw with: the sprite's, the frame's and the current animation's combined.
    bool checkFlipX() const;
    bool checkFlipY() const;
    void update(double elapsed) override;
    virtual void updateAnimation(double elapsed);
    void draw() override;
    bool isSimpleRender(rt::Ref<OrbCamera> camera = nullptr);
    virtual bool isSimpleRenderBlit(rt::Ref<OrbCamera> camera = nullptr);
    virtual void drawSimple(rt::Ref<OrbCamera> camera);
    virtual void drawComplex(rt::Ref<OrbCamera> camera);
    // Brings `framePixels` up to date (always in tile rendering).
    virtual void drawFrame(bool force = false);

    // Pixels and colour.
    virtual void updateColorTransform();
    void setColorTransform(double redMultiplier = 1.0, double greenMultiplier = 1.0, double blueMultiplier = 1.0,
                           double alphaMultiplier = 1.0, double redOffset = 0, double greenOffset = 0,
                           double blueOffset = 0, double alphaOffset = 0);
    virtual void calcFrame(bool runOnCpp = false);
    rt::Ref<platform::BitmapData> updateFramePixels();
    // Paints the brush's current frame into this sprite's graphic at (x, y) of the frame.
    virtual void stamp(rt::Ref<OrbSprite> brush, int32_t x = 0, int32_t y = 0);
    // Every pixel of the graphic equal to `color` becomes `newColor`; the changed positions as
    // pooled points when asked, else null.
    virtual rt::Ref<rt::Array> replaceColor(uint32_t color, uint32_t newColor, bool fetchPositions = false);
    // Whether the pixel under the world point is at least `mask` opaque.
    virtual bool pixelsOverlapPoint(rt::Ref<OrbBasePoint> point, int32_t mask = 0xFF,
                                    rt::Ref<OrbCamera> camera = nullptr);
    // The ARGB pixel under the point, or null outside the frame.
    std::optional<uint32_t> getPixelAt(rt::Ref<OrbBasePoint> worldPoint, rt::Ref<OrbCamera> camera = nullptr);
    std::optional<uint32_t> getPixelAtScreen(rt::Ref<OrbBasePoint> screenPoint, rt::Ref<OrbCamera> camera = nullptr);
    // Maps a point into frame pixels, undoing offset, scale and angle.
    rt::Ref<OrbBasePoint> transformWorldToPixels(rt::Ref<OrbBasePoint> worldPoint, rt::Ref<OrbCamera> camera = nullptr,
                                                 rt::Ref<OrbBasePoint> result = nullptr);
    rt::Ref<OrbBasePoint> transformScreenToPixels(rt::Ref<OrbBasePoint> screenPoint,
                                                  rt::Ref<OrbCamera> camera = nullptr,
                                                  rt::Ref<OrbBasePoint> result = nullptr);
    rt::Ref<OrbBasePoint> transformWorldToPixelsSimple(rt::Ref<OrbBasePoint> worldPoint,
                                                       rt::Ref<OrbBasePoint> result = nullptr);

    // Properties.
    rt::Ref<OrbFrame> get_frame() const { return frame; }
    rt::Ref<OrbFramesCollection> get_frames() const { return frames; }
    rt::Ref<OrbGraphic> get_graphic() const { return graphic; }
    // The graphic's bitmap, or null.
    virtual rt::Ref<platform::BitmapData> get_pixels();
    // Shows the bitmap, through the graphic the cache holds for it or a new one.
    virtual rt::Ref<platform::BitmapData> set_pixels(rt::Ref<platform::BitmapData> pixels);
    // Null shows the collection's first frame; returns the frame now current.
    virtual rt::Ref<OrbFrame> set_frame(rt::Ref<OrbFrame> value);
    virtual int32_t set_facing(int32_t direction);
    // Clamped to 0..1.
    virtual double set_alpha(double value);
    virtual uint32_t set_color(uint32_t value);
    virtual std::optional<platform::BlendMode> set_blend(std::optional<platform::BlendMode> value);
    // Counts one use of the new graphic, then releases the old one.
    virtual rt::Ref<OrbGraphic> set_graphic(rt::Ref<OrbGraphic> value);
    // Rounds the rectangle in place and keeps that object.
    virtual rt::Ref<OrbRect> set_clipRect(rt::Ref<OrbRect> rect);
    virtual rt::Ref<OrbFramesCollection> set_frames(rt::Ref<OrbFramesCollection> value);
    virtual bool set_flipX(bool value);
    virtual bool set_flipY(bool value);
    virtual bool set_antialiasing(bool value);
    bool set_useFramePixels(bool value);
    // A graphic put in place of the one that wraps `framePixels`: that one is destroyed first, as
    // when the sprite makes a new one (it and its frame hold each other).
    rt::Ref<OrbGraphic> set_frameGraphic(rt::Ref<OrbGraphic> value);

protected:
    // The fields' initial values only; a subclass then calls `constructSprite` at the end of its
    // own constructor, where its overrides are in place.
    explicit OrbSprite(rt::NoInit);
    // The controller `initVars` gives the sprite; subclasses with a controller of their own make
    // theirs here instead of replacing the engine's after construction.
    virtual rt::Ref<OrbAnimationController> newAnimationController();
    // Whether the drawn frame is copied from the frame set only when the sprite is next drawn or
    // its copy read, rather than as each frame is set: for sprites made in great numbers and
    // drawn only when shown, such as a chart editor's notes, which set their frame several times
    // while made and whose first draw is where showing them takes memory anyway. A change made
    // to the set frame object itself before that draw then reaches the copy. Set before the
    // first frame.
    bool framesCopiedWhenDrawn = false;
    // The object's construction at (x, y), `useFramePixels` for the render mode, then the
    // graphic when one is given.
    void constructSprite(double x, double y, const rt::Value& graphic = rt::Value());

private:
    // getScreenBounds into `rect` on the camera.
    void screenBoundsInto(OrbRect& rect, const OrbCamera& camera);
    // Neither turned (unless by a pre-rotated sheet) nor scaled nor blended.
    bool isUntransformed() const;
    // isSimpleRenderBlit on the camera.
    bool isSimpleRenderOn(const OrbCamera& camera) const;
    // drawComplex on the camera.
    void drawComplexOn(OrbCamera& camera);
    // A plain sprite's draw on the camera in one pass, when it can take one: in tile rendering,
    // with scratch points of the plain class that are none of the points the draw reads nor go
    // back to their pool after use. Screen bounds, culling, matrix and quad come from the fields
    // read once, and leave the scratch rectangle, points and matrix as the separate steps do.
    // False, having done nothing, when the sprite needs the separate steps.
    bool drawInOnePass(OrbCamera& camera);
    // `Assets::libraryChanges()` when the last load of the placeholder found no library listing
    // it and left the sprite without frame and graphic; -1 when that is not known.
    int64_t _placeholderMissingAt = -1;
    // Whether loading the placeholder would again find nothing and change nothing: no library
    // came or went since it was last missing, the sprite still has no graphic, the graphics cache
    // holds none under its key and a missing asset is not raised as an error.
    bool placeholderStillMissing() const;
    // checkEmptyFrame's work once it found no frame or a destroyed graphic.
    void replaceEmptyFrame();

    // The frame whose copy `_frame` owes, null when it owes none: the frame as set, whatever
    // `frame` is given by name afterwards.
    rt::Ref<OrbFrame> owedFrameOf_;
    void copyOwedFrame();

    // The frame of `frames` at the index, or null outside it.
    rt::Ref<OrbFrame> frameAt(int32_t index) const;
    // Destroys `_frameGraphic`, keeping `framePixels`.
    void dropFrameGraphic();
    // The pixel of `framePixels` under `_point` (frame pixels), or null outside the frame.
    std::optional<uint32_t> pixelAtPoint();
    // Writes into `position` (the sprite's position the point is relative to) the point mapped
    // into frame pixels: offset, origin, scale and angle undone.
    void toFramePixels(double pointX, double pointY, OrbBasePoint& position) const;
};
