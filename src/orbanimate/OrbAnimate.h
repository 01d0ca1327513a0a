#pragma once

#include <optional>
#include <string>

#include "orb/OrbSprite.h"
#include "orbanimate/IFilterable.h"
#include "orbanimate/animate/OrbAnim.h"
#include "orbanimate/animate/OrbLayer.h"
#include "orbanimate/display/OrbAnimateFilterRenderer.h"
#include "platform/geom/ColorTransform.h"

// The sprite that plays a texture atlas: a folder (or zip package) holding "Animation.json" and
// its sprite maps. Its frames are the sprite maps' sprites; its controller `anim` plays the
// symbols, and drawing walks the current instance's element tree every frame.
class OrbAnimate : public OrbSprite {
    RT_CLASS(OrbAnimate);

public:
    explicit OrbAnimate(double x = 0, double y = 0, std::optional<std::string> path = std::nullopt,
                        const rt::Value& settings = rt::Value());

    rt::Ref<OrbAnim> anim;
    // Scratch: the bounds of the limb being drawn.
    rt::Ref<platform::RectangleObject> rect = rt::make<platform::RectangleObject>();
    // Kept for scripts; the sprite does not read it.
    rt::Value _symbols;
    // Kept for scripts; the drawing does not read it.
    rt::Ref<OrbCamera> filterCamera;
    int32_t st = 0;
    // Scratch of one limb draw.
    rt::Ref<OrbMatrix> _mat = rt::make<OrbMatrix>();
    // Offset of the last drawn bounds from the sprite's position.
    double relativeX = 0;
    double relativeY = 0;
    // A button press began over this sprite.
    bool pressed = false;
    // Draws the transformation point and the position as markers over the sprite.
    bool showPivot = false;
    rt::Ref<OrbFrame> _pivot;
    rt::Ref<OrbFrame> _indicator;
    // When set, the current instance draws through its cached bitmap.
    rt::Ref<rt::Array> filters;
    rt::Ref<OrbAnimateFilterRenderer> renderer = rt::make<OrbAnimateFilterRenderer>();

    // Loads an atlas folder, or a ".zip" package, from the asset store.
    void loadAtlas(const std::string& path);
    // Installs an animation text and a frame collection read separately (either may be null).
    void loadSeparateAtlas(const std::optional<std::string>& animation, rt::Ref<OrbFramesCollection> frames);
    // The text of the atlas's "Animation.json"; for a package its member, the other members
    // left in OrbAnimateFrames::zip.
    std::optional<std::string> atlasSetting(const std::string& path);

    // Applies a settings record: "Antialiasing", "ButtonSettings", "Reversed", "FrameRate" (0 for
    // the atlas's), "OnComplete", "ScrollFactor" and "Offset".
    void setTheSettings(const rt::Value& settings);
    // Shows or hides the markers; their frames are made on first show.
    bool set_showPivot(bool value);

    void updateAnimation(double elapsed) override;
    void draw() override;
    void destroy() override;
    // An off-screen render of content into a cached bitmap: its limbs are placed by their matrices
    // alone, unculled. `instance` is the instance being cached (null for a layer or a mask), which
    // draws its own content rather than its cached bitmap.
    struct FilterPass {
        const OrbElement* instance = nullptr;
    };

    // Draws one element and everything below it, with the enclosing matrix and colour; instances
    // that are filtered, blended or cached, filtered layers and masked layers draw through their
    // cached bitmaps, rendered again while marked dirty.
    void parseElement(OrbElement* element, const platform::Matrix& matrix, const platform::ColorTransform& color,
                      const FilterPass* pass, const rt::Ref<rt::Array>& cameras);
    // Draws every element of the keyframe, in list order, as parseElement does.
    void renderLayer(const OrbKeyFrame& keyframe, const platform::Matrix& matrix, const platform::ColorTransform& color,
                     const FilterPass* pass, const rt::Ref<rt::Array>& cameras);
    // Draws one frame on each camera.
    void drawLimb(const OrbFrame* frame, const platform::Matrix& matrix, const platform::ColorTransform* color,
                  bool filterPass, platform::BlendMode blend, const rt::Ref<rt::Array>& cameras);
    // Renders the owner's off-screen camera into its cached bitmap through the filters and the
    // mask camera's drawing; false, with nothing changed, when the camera drew nothing.
    bool renderFilter(IFilterable& owner, const rt::Array* filters, OrbCamera* mask);
    // The frame of a button symbol from the mouse: 0 up, 1 over, 2 held; fires the entry of
    // `anim.buttonMap` under the current symbol's name on a click and on its release.
    int32_t setButtonFrames();
    // Stores the callbacks record ("OnClick", "OnRelease") and sound of a button by name.
    void setButtonPack(const std::string& button, const rt::Value& callbacks, const rt::Value& sound = rt::Value());
    // Records the limb's screen bounds and tells whether it lies in the camera's view.
    bool limbOnScreen(const OrbFrame& frame, const platform::Matrix& matrix, const OrbCamera& camera);

protected:
    // The sprite's origin becomes the current instance's transformation point, the same object.
    void useInstanceOrigin();

private:
    void drawCachedInstance(OrbElement& element, const platform::Matrix& parentMatrix, platform::ColorTransform& color,
                            const FilterPass* pass, const rt::Ref<rt::Array>& cameras);
    void drawCachedLayer(OrbLayer& layer, OrbKeyFrame& keyframe, const platform::Matrix& matrix,
                         const platform::ColorTransform& color, const FilterPass* pass,
                         const rt::Ref<rt::Array>& cameras);
    // Draws the clipper's keyframe at the frame into its camera while that keyframe is dirty.
    void renderMask(OrbLayer& clipper, int32_t frame);
    // The one-camera list of an off-screen render, while it lasts.
    struct PassCameras {
        PassCameras(OrbAnimate& sprite, OrbCamera& camera);
        ~PassCameras();
        rt::Ref<rt::Array> list;

    private:
        OrbAnimate& sprite_;
    };
    // Fires the "OnClick" or "OnRelease" of the button's entry, then plays its sound.
    void fireButton(const rt::Value& entry, const char* callback);
    // The union of the limbs' screen rectangles in the current draw.
    platform::Rectangle _bounds;
    // The screen rectangle of the last limb measured.
    platform::Rectangle _limb;
    std::vector<rt::Ref<rt::Array>> passCameras_;
    size_t passDepth_ = 0;
    // The mask of the last masked render, reused while the size holds.
    rt::Ref<platform::BitmapData> _maskBitmap;
};
