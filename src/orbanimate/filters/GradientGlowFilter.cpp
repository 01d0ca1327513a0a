/*
 * Sets up the passes of the gradient glow and the margins it needs around the image. The blurs run
 * first, then the pass numbered blurPasses() turns alpha into colour, and the pass after it
 * combines the result with the preserved image. The colour pass reads a bitmap shared with the
 * other gradient filters, so this filter's table is copied into it just before use.
 */
#include "orbanimate/filters/GradientGlowFilter.h"

#include <algorithm>
#include <cmath>

#include "orbanimate/filters/BlurPasses.h"
#include "platform/filters/BitmapFilterShader.h"

namespace {

platform::Shader& colorRatioShader() {
    // Built once, at the first call, and detached from its reference so that it lives on between
    // filters.
    static platform::Shader* const shader =
        rt::make<platform::BitmapFilterShader>(std::string(platform::BitmapFilterShader::fragmentHeader) +
                                               GradientFilter::gradientSampling + R"(
void main(void)
{
	gl_FragColor = gradientAt(texture2D(openfl_Texture, openfl_TextureCoordv).a);
}
)")
            .detach();
    return *shader;
}

}  // namespace

GradientGlowFilter::GradientGlowFilter(double distance, double angle, rt::Ref<rt::Array> colors,
                                       rt::Ref<rt::Array> alphas, rt::Ref<rt::Array> ratios, double blurX,
                                       double blurY, double strength, int32_t quality,
                                       std::optional<std::string> type, bool knockout)
    : GradientFilter(distance, angle, std::move(colors), std::move(alphas), std::move(ratios), blurX, blurY, strength,
                     quality, std::move(type), knockout) {
    // Has to run here: inside the base constructor a virtual call would not reach this class's
    // updateExtensions.
    finishConstruction();
}

void GradientGlowFilter::updateExtensions() {
    // The blur spreads to both sides, the offset to one: offsetY_ 3 with blurY_ 4 gives 4 rows
    // above and 7 below.
    topExtension = rt::saturate<int>(std::ceil(std::max(-offsetY_, 0.0) + blurY_));
    bottomExtension = rt::saturate<int>(std::ceil(std::max(offsetY_, 0.0) + blurY_));
    leftExtension = rt::saturate<int>(std::ceil(std::max(-offsetX_, 0.0) + blurX_));
    rightExtension = rt::saturate<int>(std::ceil(std::max(offsetX_, 0.0) + blurX_));
}

platform::Shader* GradientGlowFilter::initShader(int pass, platform::BitmapData* preserved) {
    const int blurs = blurPasses();
    // Only the last blur carries the strength; applied on each pass it would multiply up.
    if (pass < blurs)
        return &blurShader(pass, pass == blurs - 1 ? strength_ : 1.0);
    if (pass > blurs) return combineShader(preserved, offsetX_, offsetY_);
    uploadColorTable();
    platform::Shader& shader = colorRatioShader();
    shader.input("colorGradient")->input = &colorFadeBmp();
    return &shader;
}

rt::Ref<platform::BitmapFilter> GradientGlowFilter::clone() const { return cloneAs<GradientGlowFilter>(); }

RT_REFLECT(GradientGlowFilter, "orbanimate.filters.GradientGlowFilter", GradientFilter) {
    r.construct(&GradientFilter::constructByName<GradientGlowFilter>);
    r.method("clone", &GradientGlowFilter::clone);
}
