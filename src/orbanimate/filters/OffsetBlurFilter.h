#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/filters/BitmapFilter.h"

// What the bevel, gradient bevel and gradient glow share: an effect made from the image's alpha,
// blurred by separable passes (horizontal, then vertical, the radius halving every second pass),
// offset by `distance` pixels along `angle` degrees (whole pixels), and laid inside ("inner"),
// outside ("outer") or over ("full") the object, or alone with `knockout`. Its closing passes
// (colouring and combining) follow the blur passes.
class OffsetBlurFilter : public platform::BitmapFilter {
    RT_CLASS(OffsetBlurFilter);

public:
    double distance() const { return distance_; }
    double angle() const { return angle_; }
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
    // Only mark the filter dirty; a new quality takes effect at the next change of the geometry.
    double set_strength(double value);
    int32_t set_quality(int32_t value);
    bool set_knockout(bool value);

    // Offsets, then the extensions (each filter's own rule), then the pass counts.
    void updateSize();
    void calculateNumShaderPasses();

protected:
    // A null type is "inner". The subclass's constructor finishes with `updateSize`.
    OffsetBlurFilter(double distance, double angle, double blurX, double blurY, double strength, int32_t quality,
                     std::optional<std::string> type, bool knockout, int closingPasses);

    virtual void updateExtensions() = 0;
    // The bevels' rule: none for "inner", else the offset plus the blur on both sides.
    void setBevelExtensions();
    int blurPasses() const { return horizontalPasses_ + verticalPasses_; }
    // The blur shader of pass `pass` (< blurPasses()), its alpha multiplied by `strength`.
    platform::Shader& blurShader(int pass, double strength) const;

    double distance_, angle_, blurX_, blurY_, strength_;
    int32_t quality_;
    std::string type_;
    bool knockout_;
    double offsetX_ = 0, offsetY_ = 0;

private:
    int closingPasses_;
    int horizontalPasses_ = 0, verticalPasses_ = 0;
};
