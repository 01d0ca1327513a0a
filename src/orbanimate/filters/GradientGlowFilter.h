#pragma once

#include "orbanimate/filters/GradientFilter.h"

// A glow coloured by a gradient: the blurred alpha (times the strength) picks the colour from the
// gradient table, and the coloured layer, moved by the offset, lies inside ("inner"), outside
// ("outer") or over ("full") the object; with knockout the object is hidden.
class GradientGlowFilter : public GradientFilter {
    RT_CLASS(GradientGlowFilter);

public:
    GradientGlowFilter(double distance, double angle, rt::Ref<rt::Array> colors, rt::Ref<rt::Array> alphas,
                       rt::Ref<rt::Array> ratios, double blurX = 4, double blurY = 4, double strength = 1,
                       int32_t quality = 1, std::optional<std::string> type = std::nullopt, bool knockout = false);

    platform::Shader* initShader(int pass, platform::BitmapData* preserved) override;
    rt::Ref<platform::BitmapFilter> clone() const override;

protected:
    void updateExtensions() override;
};
