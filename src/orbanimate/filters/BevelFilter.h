#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/filters/BitmapFilter.h"

// A bevelled edge: the image's alpha is blurred, then compared at two points one offset (distance
// along angle) behind and ahead of each pixel; where it rises ahead the highlight colour shows,
// where it falls the shadow colour. The bevel lies inside the object ("inner"), outside it
// ("outer") or over both ("full"); with knockout only the bevel remains. Any other type draws no
// combine pass.
class BevelFilter : public platform::BitmapFilter {
    RT_CLASS(BevelFilter);

public:
    explicit BevelFilter(double distance = 4, double angle = 45, int32_t highlightColor = 0xFFFFFF,
                         double highlightAlpha = 1, int32_t shadowColor = 0, double shadowAlpha = 1, double blurX = 4,
                         double blurY = 4, double strength = 1, int32_t quality = 1,
                         std::optional<std::string> type = std::nullopt, bool knockout = false);

    double distance() const { return distance_; }
    double angle() const { return angle_; }
    int32_t highlightColor() const { return highlightColor_; }
    double highlightAlpha() const { return highlightAlpha_; }
    int32_t shadowColor() const { return shadowColor_; }
    double shadowAlpha() const { return shadowAlpha_; }
    double blurX() const { return blurX_; }
    double blurY() const { return blurY_; }
    double strength() const { return strength_; }
    int32_t quality() const { return quality_; }
    std::string type() const { return type_; }
    bool knockout() const { return knockout_; }
    double offsetX() const { return offsetX_; }
    double offsetY() const { return offsetY_; }

    // Geometry: a change recomputes the offsets, extensions and pass counts.
    double set_distance(double value);
    double set_angle(double value);
    double set_blurX(double value);
    double set_blurY(double value);
    std::string set_type(const std::string& value);
    // Looks: a change only marks the filter dirty. A new quality takes effect at the next change
    // of the geometry.
    int32_t set_highlightColor(int32_t value);
    double set_highlightAlpha(double value);
    int32_t set_shadowColor(int32_t value);
    double set_shadowAlpha(double value);
    double set_strength(double value);
    int32_t set_quality(int32_t value);
    bool set_knockout(bool value);

    platform::Shader* initShader(int pass, platform::BitmapData* preserved) override;
    rt::Ref<platform::BitmapFilter> clone() const override;

    void updateSize();
    void calculateNumShaderPasses();

private:
    double distance_, angle_;
    int32_t highlightColor_;
    double highlightAlpha_;
    int32_t shadowColor_;
    double shadowAlpha_, blurX_, blurY_, strength_;
    int32_t quality_;
    std::string type_;
    bool knockout_;
    double offsetX_ = 0, offsetY_ = 0;
    int horizontalPasses_ = 0, verticalPasses_ = 0;
};
