#pragma once

#include <optional>

#include "orb/OrbObject.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/graphics/frames/OrbFramesCollection.h"
#include "orb/math/OrbMatrix.h"
#include "platform/display/BlendMode.h"
#include "platform/geom/ColorTransform.h"

// The drawable game object: one frame of a cached graphic with its own transform and colour.
// The sprite never owns its bitmap; it counts itself as one user of `graphic`, shows a frame of
// the collection `frames` and draws its own working copy `_frame` of the current frame.
class OrbSprite : public OrbObject {
    RT_CLASS(OrbSprite);

public:
    // The `antialiasing` of new sprites.
    static bool defaultAntialiasing;

    explicit OrbSprite(double x = 0, double y = 0);

    bool antialiasing = defaultAntialiasing;
    bool dirty = true;
    rt::Ref<OrbFrame> frame;
    int32_t frameWidth = 0;
    int32_t frameHeight = 0;
    rt::Ref<OrbFramesCollection> frames;
    rt::Ref<OrbGraphic> graphic;
    double alpha = 1.0;
    // The direction the sprite faces, a set of OrbDirectionFlags bits.
    int32_t facing = OrbDirectionFlags::RIGHT;
    bool flipX = false;
    bool flipY = false;
    rt::Ref<OrbBasePoint> origin;
    rt::Ref<OrbBasePoint> offset;
    rt::Ref<OrbBasePoint> scale;
    std::optional<platform::BlendMode> blend;
    // Tint; only the red, green and blue bytes act.
    uint32_t color = 0xFFFFFF;
    platform::ColorTransform colorTransform;
    bool useColorTransform = false;
    // Null: the graphic's own shader.
    rt::Ref<OrbGraphicsShader> shader;
    rt::Ref<OrbFrame> _frame;
    rt::Ref<OrbMatrix> _matrix;
    rt::Ref<OrbBasePoint> _halfSize;

    void initVars() override;
    void destroy() override;

    // A solid rectangle graphic from the cache (the key "<w>x<h>:<colour>" unless given) shown
    // as one whole-image frame.
    virtual OrbSprite* makeGraphic(int32_t width, int32_t height, uint32_t color = 0xFFFFFFFF, bool unique = false,
                                   std::optional<std::string> key = std::nullopt);
    // Frame size, hitbox and origin from the current frame.
    virtual void resetHelpers();
    // The graphic's bitmap, or null.
    virtual rt::Ref<platform::BitmapData> get_pixels();
    // Shows the bitmap, through the graphic the cache holds for it or a new one.
    virtual rt::Ref<platform::BitmapData> set_pixels(rt::Ref<platform::BitmapData> pixels);
    rt::Ref<OrbFrame> get_frame() const { return frame; }
    rt::Ref<OrbFramesCollection> get_frames() const { return frames; }
    rt::Ref<OrbGraphic> get_graphic() const { return graphic; }
    virtual rt::Ref<OrbFrame> set_frame(rt::Ref<OrbFrame> value);
    // Counts one use of the new graphic, then releases the old one.
    virtual rt::Ref<OrbGraphic> set_graphic(rt::Ref<OrbGraphic> value);
    virtual rt::Ref<OrbFramesCollection> set_frames(rt::Ref<OrbFramesCollection> value);

    int32_t get_numFrames() const { return frames ? frames->get_numFrames() : 0; }
    void resetFrameSize();
    void resetSizeFromFrame();
    void centerOrigin();

protected:
    explicit OrbSprite(rt::NoInit) : OrbObject(rt::NoInit{}) {}
};
