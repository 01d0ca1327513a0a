#pragma once

#include <cstdint>

#include "platform/filters/BitmapFilter.h"

namespace platform {

// A coloured glow around the object's edges (or inside them): blur passes over the image's alpha,
// the last of which colours it, then a pass that lays the glow under the object (outer), over its
// inside (inner), or alone (knockout). The shadow filter is the same glow moved by an offset.
class GlowFilter : public BitmapFilter {
    RT_CLASS(GlowFilter);

public:
    explicit GlowFilter(uint32_t color = 0xFF0000, double alpha = 1, double blurX = 6, double blurY = 6,
                        double strength = 2, int quality = 1, bool inner = false, bool knockout = false);

    uint32_t color() const { return color_; }
    double alpha() const { return alpha_; }
    double blurX() const { return blurX_; }
    double blurY() const { return blurY_; }
    double strength() const { return strength_; }
    int quality() const { return quality_; }
    bool inner() const { return inner_; }
    bool knockout() const { return knockout_; }
    uint32_t set_color(uint32_t value);
    double set_alpha(double value);
    double set_blurX(double value);
    double set_blurY(double value);
    double set_strength(double value);
    int set_quality(int value);
    bool set_inner(bool value);
    bool set_knockout(bool value);

    Shader* initShader(int pass, BitmapData* preserved) override;
    rt::Ref<BitmapFilter> clone() const override;

    // The shaders every glow and shadow shares. The blur samples the alpha of `openfl_Texture`
    // along `uRadius` (pixels) and gives `uColor` × clamp(alpha × `uStrength`, 0, 1); `uInner`
    // 1 blurs the inverted alpha. The combine shaders read the glow from `openfl_Texture`, moved
    // by `offset` pixels, and the object from `sourceBitmap`.
    static Shader& blurAlphaShader();
    static Shader& combineShader();               // object + glow × (1 − object alpha)
    static Shader& combineKnockoutShader();       // glow × (1 − object alpha)
    static Shader& innerCombineShader();          // glow over the object's inside
    static Shader& innerCombineKnockoutShader();  // glow × object alpha
    static Shader& hideShader();                  // the glow alone

protected:
    // Moves the glow by (offsetX, offsetY) pixels; with `hideObject` the object is not drawn.
    void setPlacement(double offsetX, double offsetY, bool hideObject);
    void updateSize();

private:
    Shader& combineFor() const;

    uint32_t color_;
    double alpha_, blurX_, blurY_, strength_;
    int quality_;
    bool inner_, knockout_;
    double offsetX_ = 0, offsetY_ = 0;
    bool objectHidden_ = false;
    int horizontalPasses_ = 0, blurPasses_ = 0;
};

}  // namespace platform
