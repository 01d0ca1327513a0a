#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "orbanimate/filters/OffsetBlurFilter.h"
#include "runtime/Array.h"

// What the gradient glow and gradient bevel share: their stops and the gradient table that maps
// an alpha to a colour. The table has 255 entries of straight ARGB built from the stops (colours,
// alphas, ratios 0..255); it is rebuilt when a new stop list is given (lists are held by reference
// and compared by identity). The blurs are followed by one colour-ratio pass and one combine pass.
class GradientFilter : public OffsetBlurFilter {
    RT_CLASS(GradientFilter);

public:
    static constexpr int kTableSize = 255;

    rt::Ref<rt::Array> colors() const { return colors_; }
    rt::Ref<rt::Array> alphas() const { return alphas_; }
    rt::Ref<rt::Array> ratios() const { return ratios_; }
    const std::vector<uint32_t>& colorTable() const { return colorFadeArr_; }

    // Stops: a new list rebuilds the table.
    rt::Ref<rt::Array> set_colors(const rt::Ref<rt::Array>& value);
    rt::Ref<rt::Array> set_alphas(const rt::Ref<rt::Array>& value);
    rt::Ref<rt::Array> set_ratios(const rt::Ref<rt::Array>& value);
    void setColorBitmap();

    // The 255 × 1 bitmap every gradient pass reads its table from; pixel j is entry j of the filter
    // that ran its colour-ratio pass last.
    static platform::BitmapData& colorFadeBmp();
    // GLSL: `uniform sampler2D colorGradient` and `vec4 gradientAt(float x)`, the table's entry
    // min(254, floor(x × 255)).
    static const char* const gradientSampling;

    // A gradient filter of the given class built by name: distance, angle, colors, alphas, ratios,
    // blurX, blurY, strength, quality, type, knockout.
    template <class Filter>
    static rt::Ref<Filter> constructByName(rt::Args a) {
        const rt::Value type = a.value(9);
        return rt::make<Filter>(a.num(0, 4), a.num(1, 45), rt::Ref<rt::Array>(a.value(2).asArray()),
                                rt::Ref<rt::Array>(a.value(3).asArray()), rt::Ref<rt::Array>(a.value(4).asArray()),
                                a.num(5, 4), a.num(6, 4), a.num(7, 1), a.integer(8, 1),
                                type.isNull() ? std::nullopt : std::optional<std::string>(type.toString()), a.flag(10));
    }

protected:
    // A filter of the given class with these settings, sharing the stop lists.
    template <class Filter>
    rt::Ref<platform::BitmapFilter> cloneAs() const {
        return rt::make<Filter>(distance_, angle_, colors_, alphas_, ratios_, blurX_, blurY_, strength_, quality_,
                                type_, knockout_);
    }

    GradientFilter(double distance, double angle, rt::Ref<rt::Array> colors, rt::Ref<rt::Array> alphas,
                   rt::Ref<rt::Array> ratios, double blurX, double blurY, double strength, int32_t quality,
                   std::optional<std::string> type, bool knockout);
    // The end of a subclass's construction: size, table and flags.
    void finishConstruction();
    // Copies this filter's table into the shared bitmap.
    void uploadColorTable() const;
    // The combine shader of the type and knockout, its object and offset set; null for an unknown type.
    platform::Shader* combineShader(platform::BitmapData* preserved, double offsetX, double offsetY) const;

    rt::Ref<rt::Array> colors_, alphas_, ratios_;
    std::vector<uint32_t> colorFadeArr_;
};
