#pragma once

#include "orbanimate/filters/GradientFilter.h"

// A bevel coloured by a gradient: the blurred alpha (times the strength) is compared one offset
// behind and one ahead of each pixel; rising edges take colours from the upper half of the
// gradient table, falling edges from the lower half, flat areas its middle. The bevel lies inside,
// outside or over the object as the gradient glow's layer does, but unmoved.
class GradientBevelFilter : public GradientFilter {
    RT_CLASS(GradientBevelFilter);

public:
    GradientBevelFilter(double distance, double angle, rt::Ref<rt::Array> colors, rt::Ref<rt::Array> alphas,
                        rt::Ref<rt::Array> ratios, double blurX = 4, double blurY = 4, double strength = 1,
                        int32_t quality = 1, std::optional<std::string> type = std::nullopt, bool knockout = false);

    platform::Shader* initShader(int pass, platform::BitmapData* preserved) override;
    rt::Ref<platform::BitmapFilter> clone() const override;

protected:
    void updateExtensions() override { setBevelExtensions(); }
};
