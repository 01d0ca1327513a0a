#pragma once

#include "orbanimate/filters/OffsetBlurFilter.h"

// A bevelled edge: the image's alpha is blurred, then compared at two points one offset (distance
// along angle) behind and ahead of each pixel; where it rises ahead the highlight colour shows,
// where it falls the shadow colour. The bevel lies inside the object ("inner"), outside it
// ("outer") or over both ("full"); with knockout only the bevel remains. Any other type draws no
// combine pass.
class BevelFilter : public OffsetBlurFilter {
    RT_CLASS(BevelFilter);

public:
    explicit BevelFilter(double distance = 4, double angle = 45, int32_t highlightColor = 0xFFFFFF,
                         double highlightAlpha = 1, int32_t shadowColor = 0, double shadowAlpha = 1, double blurX = 4,
                         double blurY = 4, double strength = 1, int32_t quality = 1,
                         std::optional<std::string> type = std::nullopt, bool knockout = false);

    int32_t highlightColor() const { return highlightColor_; }
    double highlightAlpha() const { return highlightAlpha_; }
    int32_t shadowColor() const { return shadowColor_; }
    double shadowAlpha() const { return shadowAlpha_; }
    // Only mark the filter dirty.
    int32_t set_highlightColor(int32_t value);
    double set_highlightAlpha(double value);
    int32_t set_shadowColor(int32_t value);
    double set_shadowAlpha(double value);

    platform::Shader* initShader(int pass, platform::BitmapData* preserved) override;
    rt::Ref<platform::BitmapFilter> clone() const override;

protected:
    void updateExtensions() override { setBevelExtensions(); }

private:
    int32_t highlightColor_;
    double highlightAlpha_;
    int32_t shadowColor_;
    double shadowAlpha_;
};
