/*
 * Keeps the settings of the offset blur effects together with the geometry derived from them. The
 * setters for distance, angle, blur and type store the value through change and run updateSize
 * when it reports a change; strength, quality and knockout leave the geometry alone. updateSize
 * refreshes offsets, margins and pass counts, and blurShader later uses the horizontal count to
 * pick the shader of a pass.
 */
#include "orbanimate/filters/OffsetBlurFilter.h"

#include <cmath>

#include "orbanimate/filters/BlurPasses.h"
#include "platform/filters/BlurFilter.h"
#include "runtime/Numbers.h"

// Offsets and pass counts stay 0 here: updateExtensions is pure virtual, so updateSize cannot run
// until the subclass is being built.
OffsetBlurFilter::OffsetBlurFilter(double distance, double angle, double blurX, double blurY, double strength,
                                   int32_t quality, std::optional<std::string> type, bool knockout, int closingPasses)
    : distance_(distance), angle_(angle), blurX_(blurX), blurY_(blurY), strength_(strength), quality_(quality),
      type_(type.value_or("inner")), knockout_(knockout), closingPasses_(closingPasses) {}

double OffsetBlurFilter::set_distance(double value) {
    if (change(distance_, value)) updateSize();
    return value;
}

double OffsetBlurFilter::set_angle(double value) {
    if (change(angle_, value)) updateSize();
    return value;
}

double OffsetBlurFilter::set_blurX(double value) {
    if (change(blurX_, value)) updateSize();
    return value;
}

double OffsetBlurFilter::set_blurY(double value) {
    if (change(blurY_, value)) updateSize();
    return value;
}

std::string OffsetBlurFilter::set_type(const std::string& value) {
    // The type moves no offset, but setBevelExtensions depends on it: leaving "inner" adds
    // margins, returning to it removes them.
    if (change(type_, value)) updateSize();
    return value;
}

double OffsetBlurFilter::set_strength(double value) {
    change(strength_, value);
    return value;
}

int32_t OffsetBlurFilter::set_quality(int32_t value) {
    change(quality_, value);
    return value;
}

bool OffsetBlurFilter::set_knockout(bool value) {
    change(knockout_, value);
    return value;
}

void OffsetBlurFilter::updateSize() {
    // The offsets come first because the extensions are computed from them.
    offsetX_ = blur_passes::offsetX(angle_, distance_);
    offsetY_ = blur_passes::offsetY(angle_, distance_);
    updateExtensions();
    calculateNumShaderPasses();
}

void OffsetBlurFilter::calculateNumShaderPasses() {
    horizontalPasses_ = platform::BlurFilter::passesFor(blurX_, quality_);
    verticalPasses_ = platform::BlurFilter::passesFor(blurY_, quality_);
    // With 2 horizontal, 2 vertical and 2 closing passes the total is 6, and passes 4 and 5 are
    // the closing ones.
    numShaderPasses = horizontalPasses_ + verticalPasses_ + closingPasses_;
}

void OffsetBlurFilter::setBevelExtensions() {
    const bool inner = type_ == "inner";
    // The absolute offset makes both sides equal: offsetY_ -3 and blurY_ 4 give 7 rows above and 7
    // below.
    topExtension = bottomExtension = inner ? 0 : rt::saturate<int>(std::ceil(std::abs(offsetY_) + blurY_));
    leftExtension = rightExtension = inner ? 0 : rt::saturate<int>(std::ceil(std::abs(offsetX_) + blurX_));
}

platform::Shader& OffsetBlurFilter::blurShader(int pass, double strength) const {
    // horizontalPasses_ marks where the vertical passes begin.
    return blur_passes::pass(pass, horizontalPasses_, blurX_, blurY_, strength);
}

RT_REFLECT(OffsetBlurFilter, "orbanimate.filters.OffsetBlurFilter", platform::BitmapFilter) {
    r.property("distance", &OffsetBlurFilter::distance, &OffsetBlurFilter::set_distance);
    r.property("angle", &OffsetBlurFilter::angle, &OffsetBlurFilter::set_angle);
    r.property("blurX", &OffsetBlurFilter::blurX, &OffsetBlurFilter::set_blurX);
    r.property("blurY", &OffsetBlurFilter::blurY, &OffsetBlurFilter::set_blurY);
    r.property("strength", &OffsetBlurFilter::strength, &OffsetBlurFilter::set_strength);
    r.property("quality", &OffsetBlurFilter::quality, &OffsetBlurFilter::set_quality);
    r.property("type", &OffsetBlurFilter::type, &OffsetBlurFilter::set_type);
    r.property("knockout", &OffsetBlurFilter::knockout, &OffsetBlurFilter::set_knockout);
    r.method("__updateSize", &OffsetBlurFilter::updateSize);
    r.method("__calculateNumShaderPasses", &OffsetBlurFilter::calculateNumShaderPasses);
}
