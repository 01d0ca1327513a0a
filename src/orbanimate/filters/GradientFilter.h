#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/filters/BitmapFilter.h"
#include "runtime/Array.h"

// What the gradient glow and gradient bevel share: their settings, the blur passes over the
// image's alpha, and the gradient table that maps an alpha to a colour. The table has 255 entries of
// straight ARGB built from the stops (colours, alphas, ratios 0..255); it is rebuilt when a new
// stop list is given (lists are held by reference and compared by identity). The passes are the
// blurs, one colour-ratio pass and one combine pass.
class GradientFilter : public platform::BitmapFilter {
    RT_CLASS(GradientFilter);

public:
    static constexpr int kTableSize = 255;

    double distance() const { return distance_; }
    double angle() const { return angle_; }
    rt::Ref<rt::Array> colors() const { return colors_; }
    rt::Ref<rt::Array> alphas() const { return alphas_; }
    rt::Ref<rt::Array> ratios() const { return ratios_; }
    double blurX() const { return blurX_; }
    double blurY() const { return blurY_; }
    double strength() const { return strength_; }
    int32_t quality() const { return quality_; }
    std::string type() const { return type_; }
    bool knockout() const { return knockout_; }
    double offsetX() const { return offsetX_; }
    double offsetY() const { return offsetY_; }
    const std::vector<uint32_t>& colorTable() const { return colorFadeArr_; }

    // Geometry: a change recomputes offsets, extensions and pass counts.
    double set_distance(double value);
    double set_angle(double value);
    double set_blurX(double value);
    double set_blurY(double value);
    std::string set_type(const std::string& value);
    // Stops: a new list rebuilds the table.
    rt::Ref<rt::Array> set_colors(const rt::Ref<rt::Array>& value);
    rt::Ref<rt::Array> set_alphas(const rt::Ref<rt::Array>& value);
    rt::Ref<rt::Array> set_ratios(const rt::Ref<rt::Array>& value);
    // Only mark the filter dirty; a new quality takes effect at the next geometry change.
    double set_strength(double value);
    int32_t set_quality(int32_t value);
    bool set_knockout(bool value);

    // Offsets, then the extensions (each filter's own rule), then the pass counts.
    void updateSize();
    void calculateNumShaderPasses();
    void setColorBitmap();

    // The 255 × 1 bitmap every gradient pass reads its table from; pixel j is entry j of the filter
    // that ran its colour-ratio pass last.
    static platform::BitmapData& colorFadeBmp();
    // GLSL: `uniform sampler2D colorGradient` and `vec4 gradientAt(float x)`, the table's entry
    // min(254, floor(x × 255)).
    static const char* const gradientSampling;

protected:
    GradientFilter(double distance, double angle, rt::Ref<rt::Array> colors, rt::Ref<rt::Array> alphas,
                   rt::Ref<rt::Array> ratios, double blurX, double blurY, double strength, int32_t quality,
                   std::optional<std::string> type, bool knockout);
    // The end of a subclass's construction: size, table and flags.
    void finishConstruction();
    // Sets the extensions from the offsets and blurs.
    virtual void updateExtensions() = 0;
    // Copies this filter's table into the shared bitmap.
    void uploadColorTable() const;
    // The combine shader of the type and knockout, its object and offset set; null for an unknown type.
    platform::Shader* combineShader(platform::BitmapData* preserved, double offsetX, double offsetY) const;

    double distance_, angle_;
    rt::Ref<rt::Array> colors_, alphas_, ratios_;
    double blurX_, blurY_, strength_;
    int32_t quality_;
    std::string type_;
    bool knockout_;
    double offsetX_ = 0, offsetY_ = 0;
    int horizontalPasses_ = 0, verticalPasses_ = 0;
    std::vector<uint32_t> colorFadeArr_;
};
