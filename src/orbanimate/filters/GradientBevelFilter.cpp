/*
 * Colours a bevel from a gradient table in three stages: blur passes spread the alpha, one pass
 * turns alpha differences into table colours, and a last pass joins that layer to the preserved
 * image. initShader selects the stage by pass number.
 */
#include "orbanimate/filters/GradientBevelFilter.h"


#include "orbanimate/filters/BlurPasses.h"
#include "platform/filters/BitmapFilterShader.h"

namespace {

platform::Shader& colorRatioBevelShader() {
    // The shader adds two table samples per pixel. A flat area reads entry 128 twice, a full fall
    // reads entries 0 and 128, and a full rise reads 128 and 254, the last through the clamp in
    // gradientAt.
    static platform::Shader* const shader = [] {
        auto made = rt::make<platform::BitmapFilterShader>(
            std::string(platform::BitmapFilterShader::fragmentHeader) + GradientFilter::gradientSampling +
                R"(varying vec4 textureCoords;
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
            blur_passes::bevelVertexSource());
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
    // Must run here and not in the base constructor, where virtual calls would not reach this
    // class's updateExtensions.
    finishConstruction();
}

platform::Shader* GradientBevelFilter::initShader(int pass, platform::BitmapData* preserved) {
    const int blurs = blurPasses();
    if (pass < blurs) return &blurShader(pass, 1.0);
    // The offset was already used to sample the alpha, so the finished layer is combined unmoved.
    if (pass > blurs) return combineShader(preserved, 0, 0);
    // The table bitmap is shared between filters, so this filter's entries must go in before the
    // pass that reads them.
    uploadColorTable();
    platform::Shader& shader = colorRatioBevelShader();
    shader.input("colorGradient")->input = &colorFadeBmp();
    shader.parameter("offset")->value = {offsetX_, offsetY_};
    shader.parameter("uStrength")->value = {strength_};
    return &shader;
}

rt::Ref<platform::BitmapFilter> GradientBevelFilter::clone() const { return cloneAs<GradientBevelFilter>(); }

RT_REFLECT(GradientBevelFilter, "orbanimate.filters.GradientBevelFilter", GradientFilter) {
    r.construct(&GradientFilter::constructByName<GradientBevelFilter>);
    r.method("clone", &GradientBevelFilter::clone);
}
