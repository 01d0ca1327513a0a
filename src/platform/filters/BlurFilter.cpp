/*
 * Turns a blur size and quality into a chain of horizontal, then vertical shader passes. Each
 * setter that changes a value recomputes the pass counts and extensions, which initShader relies
 * on to tell the axis of a pass. All blur filters share one shader, whose radius is set anew for
 * each pass.
 */
#include "platform/filters/BlurFilter.h"

#include <algorithm>
#include <cmath>

#include "platform/filters/BitmapFilterShader.h"

namespace platform {

namespace {

// Seven taps at 0, ±r/2, ±3r/4 and ±r (r = uRadius in pixels) of the whole texel.
Shader& blurShader() {
    // Built on first use and kept from then on, since detach gives up the counted reference. The
    // weights add up to 0.39894 + 2 × 0.30039 = 0.99972, so brightness hardly changes.
    static Shader* const shader = rt::make<BitmapFilterShader>(std::string(BitmapFilterShader::fragmentHeader) + R"(
uniform vec2 uRadius;

void main(void)
{
	vec2 r = uRadius / openfl_TextureSize;
	vec2 uv = openfl_TextureCoordv;
	gl_FragColor = 0.39894 * texture2D(openfl_Texture, uv)
		+ 0.24197 * (texture2D(openfl_Texture, uv - 0.5 * r) + texture2D(openfl_Texture, uv + 0.5 * r))
		+ 0.05399 * (texture2D(openfl_Texture, uv - 0.75 * r) + texture2D(openfl_Texture, uv + 0.75 * r))
		+ 0.00443 * (texture2D(openfl_Texture, uv - r) + texture2D(openfl_Texture, uv + r));
}
)").detach();
    return *shader;
}

}  // namespace

BlurFilter::BlurFilter(double blurX, double blurY, int quality) : blurX_(blurX), blurY_(blurY), quality_(quality) {
    updateSize();
}

double BlurFilter::set_blurX(double value) {
    if (change(blurX_, value)) updateSize();
    return value;
}

double BlurFilter::set_blurY(double value) {
    if (change(blurY_, value)) updateSize();
    return value;
}

int BlurFilter::set_quality(int value) {
    if (change(quality_, value)) updateSize();
    return value;
}

int BlurFilter::passesFor(double blur, int quality) {
    // Written as a negated comparison so that NaN also gives no passes.
    if (!(blur > 0)) return 0;
    // Blur 8 at quality 1 gives floor(2 + 0.5) + 1 = 3 passes. Quality 0 still gives one, and the
    // caps limit an axis to 957.
    return int(std::floor(std::clamp(quality, 0, kMaxQuality) * 0.25 * std::min(blur, kMaxBlur) + 0.5)) + 1;
}

// The integer division pairs the passes: 0 and 1 use blur / 2, 2 and 3 use blur / 4.
double BlurFilter::radiusOf(double blur, int pass) { return blur * 0.5 * std::pow(0.5, pass / 2); }

// Adds up the radii, as each pass spreads the result of the one before: blur 8 with 3 passes
// reaches 4 + 4 + 2 = 10 pixels.
int BlurFilter::reachOf(double blur, int passes) {
    // NaN and negative sizes count as 0, and the cap keeps the sum small enough for the conversion
    // to int.
    blur = blur > 0 ? std::min(blur, kMaxBlur) : 0;
    double reach = 0;
    for (int pass = 0; pass < passes; ++pass) reach += radiusOf(blur, pass);
    return int(std::ceil(reach));
}

void BlurFilter::updateSize() {
    horizontalPasses_ = passesFor(blurX_, quality_);
    const int vertical = passesFor(blurY_, quality_);
    numShaderPasses = horizontalPasses_ + vertical;
    leftExtension = rightExtension = reachOf(blurX_, horizontalPasses_);
    topExtension = bottomExtension = reachOf(blurY_, vertical);
}

Shader* BlurFilter::initShader(int pass, BitmapData*) {
    Shader& shader = blurShader();
    ShaderParameter& radius = *shader.parameter("uRadius");
    // The vertical passes count from 0 again, so their radii also start at the widest. With the
    // defaults, passes 0 and 1 are horizontal and 2 and 3 vertical, all of radius 2.
    if (pass < horizontalPasses_)
        radius.value = {radiusOf(blurX_, pass), 0.0};
    else
        radius.value = {0.0, radiusOf(blurY_, pass - horizontalPasses_)};
    return &shader;
}

rt::Ref<BitmapFilter> BlurFilter::clone() const { return rt::make<BlurFilter>(blurX_, blurY_, quality_); }

RT_REFLECT(BlurFilter, "openfl.filters.BlurFilter", BitmapFilter) {
    r.construct([](rt::Args a) { return rt::make<BlurFilter>(a.num(0, 4), a.num(1, 4), a.integer(2, 1)); });
    r.property("blurX", &BlurFilter::blurX, &BlurFilter::set_blurX);
    r.property("blurY", &BlurFilter::blurY, &BlurFilter::set_blurY);
    r.property("quality", &BlurFilter::quality, &BlurFilter::set_quality);
}

}  // namespace platform
