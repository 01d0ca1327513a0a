#include "orbanimate/filters/GradientBevelFilter.h"

#include <cmath>

#include "orbanimate/filters/BlurPasses.h"
#include "platform/filters/BitmapFilterShader.h"

namespace {

platform::Shader& colorRatioBevelShader() {
    static platform::Shader* const shader = [] {
        auto made = rt::make<platform::BitmapFilterShader>(std::string(platform::BitmapFilterShader::fragmentHeader) +
                                                               GradientFilter::gradientSampling + R"(varying vec4 textureCoords;
uniform float uStrength;

void main(void)
{
	float h = texture2D(openfl_Texture, textureCoords.zw).a * uStrength;
	float l = texture2D(openfl_Texture, textureCoords.xy).a * uStrength;
	float low = clamp(l - h, 0.0, 1.0);
	float high = clamp(h - l, 0.0, 1.0);
	float middle = 128.0 / 255.0;
	gl_FragColor = gradientAt((1.0 - low) * middle) + gradientAt(middle + high * middle);
}
)",
                                                           blur_passes::bevelVertexSource);
        made->parameter("offset")->value = {0.0, 0.0};
        made->parameter("uStrength")->value = {0.0};
        return made.detach();
    }();
    return *shader;
}

}  // namespace

GradientBevelFilter::GradientBevelFilter(double distance, double angle, rt::Ref<rt::Array> colors,
                                         rt::Ref<rt::Array> alphas, rt::Ref<rt::Array> ratios, double blurX,
                                         double blurY, double strength, int32_t quality,
                                         std::optional<std::string> type, bool knockout)
    : GradientFilter(distance, angle, std::move(colors), std::move(alphas), std::move(ratios), blurX, blurY, strength,
                     quality, std::move(type), knockout) {
    finishConstruction();
}

void GradientBevelFilter::updateExtensions() {
    const bool inner = type_ == "inner";
    topExtension = bottomExtension = inner ? 0 : int(std::ceil(std::abs(offsetY_) + blurY_));
    leftExtension = rightExtension = inner ? 0 : int(std::ceil(std::abs(offsetX_) + blurX_));
}

platform::Shader* GradientBevelFilter::initShader(int pass, platform::BitmapData* preserved) {
    const int blurs = horizontalPasses_ + verticalPasses_;
    if (pass < blurs) return &blur_passes::pass(pass, horizontalPasses_, blurX_, blurY_, 1.0);
    if (pass > blurs) return combineShader(preserved, 0, 0);
    uploadColorTable();
    platform::Shader& shader = colorRatioBevelShader();
    shader.input("colorGradient")->input = &colorFadeBmp();
    shader.parameter("offset")->value = {offsetX_, offsetY_};
    shader.parameter("uStrength")->value = {strength_};
    return &shader;
}

rt::Ref<platform::BitmapFilter> GradientBevelFilter::clone() const {
    return rt::make<GradientBevelFilter>(distance_, angle_, colors_, alphas_, ratios_, blurX_, blurY_, strength_,
                                         quality_, type_, knockout_);
}

RT_REFLECT(GradientBevelFilter, "orbanimate.filters.GradientBevelFilter", GradientFilter) {
    r.construct([](rt::Args a) {
        const rt::Value type = a.value(9);
        return rt::make<GradientBevelFilter>(
            a.num(0, 4), a.num(1, 45), rt::Ref<rt::Array>(a.value(2).asArray()), rt::Ref<rt::Array>(a.value(3).asArray()),
            rt::Ref<rt::Array>(a.value(4).asArray()), a.num(5, 4), a.num(6, 4), a.num(7, 1), a.integer(8, 1),
            type.isNull() ? std::nullopt : std::optional<std::string>(type.toString()), a.flag(10));
    });
    r.method("clone", &GradientBevelFilter::clone);
}
