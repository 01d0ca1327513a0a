#pragma once

#include "platform/filters/BitmapFilter.h"

namespace platform {

// Blurs the image: separable horizontal, then vertical passes of a seven-tap blur whose radius
// halves every second pass, so the pass count grows with blur × quality ÷ 4.
class BlurFilter : public BitmapFilter {
    RT_CLASS(BlurFilter);

public:
    explicit BlurFilter(double blurX = 4, double blurY = 4, int quality = 1);

    double blurX() const { return blurX_; }
    double blurY() const { return blurY_; }
    int quality() const { return quality_; }
    double set_blurX(double value);
    double set_blurY(double value);
    int set_quality(int value);

    Shader* initShader(int pass, BitmapData* preserved) override;
    rt::Ref<BitmapFilter> clone() const override;

    // The blur passes along one axis, shared with the glow and shadow filters: how many a blur
    // size needs at a quality (none for a blur of 0 or less), the radius of pass `pass` and the
    // whole pixels that `passes` passes reach.
    // Blur sizes and qualities beyond the largest the platform draws (NaN and 1e308 from a
    // script among them) count as those, so that the passes stay few.
    static constexpr double kMaxBlur = 255;
    static constexpr int kMaxQuality = 15;
    static int passesFor(double blur, int quality);
    static double radiusOf(double blur, int pass);
    static int reachOf(double blur, int passes);

private:
    void updateSize();

    double blurX_, blurY_;
    int quality_;
    int horizontalPasses_ = 0;
};

}  // namespace platform
