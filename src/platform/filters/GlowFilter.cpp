/*
 * Draws a glow in a series of passes: the first ones blur the image's alpha along x, then along y,
 * and a final one lays the result against the object. Setters that affect the pass counts or
 * margins go through updateSize(), and initShader() relies on the counts stored there to tell what
 * a pass number means. The shader objects are function statics built on first use and shared by
 * all glows and shadows. The uniforms set for one pass therefore hold only until the next
 * initShader() call on any of them.
 */
#include "platform/filters/GlowFilter.h"

#include <algorithm>
#include <cmath>

#include "platform/filters/BitmapFilterShader.h"
#include "platform/filters/BlurFilter.h"
#include "runtime/Numbers.h"

namespace platform {

namespace {

// Shared for the whole run and never freed, so no renderer outlives one of them.
Shader* shared(const std::string& body) {
    return rt::make<BitmapFilterShader>(std::string(BitmapFilterShader::fragmentHeader) + body).detach();
}

// The combine program, one per way of laying the glow against the object.
Shader* combine(int mode) {
    // MODE is fixed when the program is built, so each program keeps one branch. Colours are
    // premultiplied by alpha, which is why mode 0 can simply add the glow weighted by what the
    // object leaves uncovered. Mode 2 keeps the object's own alpha, so the glow cannot spill
    // outside it. Subtracting the offset from the coordinate moves the glow towards positive
    // offsets.
    return rt::make<BitmapFilterShader>("#define MODE " + std::to_string(mode) + "\n" +
                                        BitmapFilterShader::fragmentHeader + R"(uniform sampler2D sourceBitmap;
uniform vec2 offset;

void main(void)
{
	vec4 glow = texture2D(openfl_Texture, openfl_TextureCoordv - offset / openfl_TextureSize);
	vec4 src = texture2D(sourceBitmap, openfl_TextureCoordv);
#if MODE == 0
	gl_FragColor = src + glow * (1.0 - src.a);
#elif MODE == 1
	gl_FragColor = glow * (1.0 - src.a);
#elif MODE == 2
	gl_FragColor = vec4(src.rgb * (1.0 - glow.a) + glow.rgb * src.a, src.a);
#elif MODE == 3
	gl_FragColor = glow * src.a;
#else
	gl_FragColor = glow;
#endif
}
)")
        .detach();
}

// For 0xFF8000 a shift of 8 picks 0x80, so the result is 128 / 255, about 0.502.
double channel(uint32_t rgb, int shift) { return double((rgb >> shift) & 0xFF) / 255.0; }

}  // namespace

// Takes seven samples, at 0 and at ±0.5, ±0.75 and ±1 of the radius. The weights add up to 0.9997,
// so a solid area keeps its alpha from pass to pass.
Shader& GlowFilter::blurAlphaShader() {
    static Shader* const shader = shared(R"(uniform vec2 uRadius;
uniform vec4 uColor;
uniform float uStrength;
uniform float uInner;

// For the inner glow, whatever lies outside the image counts as outside the object.
float alphaAt(vec2 uv)
{
	vec2 inside = step(vec2(0.0), uv) * step(uv, vec2(1.0));
	float a = texture2D(openfl_Texture, uv).a * mix(1.0, inside.x * inside.y, uInner);
	return mix(a, 1.0 - a, uInner);
}

void main(void)
{
	vec2 r = uRadius / openfl_TextureSize;
	vec2 uv = openfl_TextureCoordv;
	float a = 0.39894 * alphaAt(uv)
		+ 0.24197 * (alphaAt(uv - 0.5 * r) + alphaAt(uv + 0.5 * r))
		+ 0.05399 * (alphaAt(uv - 0.75 * r) + alphaAt(uv + 0.75 * r))
		+ 0.00443 * (alphaAt(uv - r) + alphaAt(uv + r));
	gl_FragColor = uColor * clamp(a * uStrength, 0.0, 1.0);
}
)");
    return *shader;
}

Shader& GlowFilter::combineShader() {
    static Shader* const shader = combine(0);
    return *shader;
}

Shader& GlowFilter::combineKnockoutShader() {
    static Shader* const shader = combine(1);
    return *shader;
}

Shader& GlowFilter::innerCombineShader() {
    static Shader* const shader = combine(2);
    return *shader;
}

Shader& GlowFilter::innerCombineKnockoutShader() {
    static Shader* const shader = combine(3);
    return *shader;
}

Shader& GlowFilter::hideShader() {
    static Shader* const shader = combine(4);
    return *shader;
}

GlowFilter::GlowFilter(uint32_t color, double alpha, double blurX, double blurY, double strength, int quality,
                       bool inner, bool knockout)
    : color_(color), alpha_(alpha), blurX_(blurX), blurY_(blurY), strength_(strength), quality_(quality),
      inner_(inner), knockout_(knockout) {
    // The combine pass reads the untouched object as `sourceBitmap`, so it has to survive the blur
    // passes.
    preserveObject = true;
    updateSize();
}

// Colour, alpha, strength and knockout change neither pass counts nor margins, so their setters
// skip updateSize().
uint32_t GlowFilter::set_color(uint32_t value) {
    change(color_, value);
    return value;
}

double GlowFilter::set_alpha(double value) {
    change(alpha_, value);
    return value;
}

double GlowFilter::set_blurX(double value) {
    if (change(blurX_, value)) updateSize();
    return value;
}

double GlowFilter::set_blurY(double value) {
    if (change(blurY_, value)) updateSize();
    return value;
}

double GlowFilter::set_strength(double value) {
    change(strength_, value);
    return value;
}

int GlowFilter::set_quality(int value) {
    if (change(quality_, value)) updateSize();
    return value;
}

// Switching sides changes the margins: an inner glow has none, an outer one needs the reach of the
// blur.
bool GlowFilter::set_inner(bool value) {
    if (change(inner_, value)) updateSize();
    return value;
}

bool GlowFilter::set_knockout(bool value) {
    change(knockout_, value);
    return value;
}

void GlowFilter::setPlacement(double offsetX, double offsetY, bool hideObject) {
    offsetX_ = offsetX, offsetY_ = offsetY, objectHidden_ = hideObject;
    // The offsets are assigned directly, so the redraw is requested here, even if the values are
    // the same.
    renderDirty = true;
    updateSize();
}

// Without any blur one pass still colours the alpha; the last pass combines.
void GlowFilter::updateSize() {
    horizontalPasses_ = BlurFilter::passesFor(blurX_, quality_);
    const int vertical = BlurFilter::passesFor(blurY_, quality_);
    // With 2 horizontal and 2 vertical passes, 0 and 1 blur along x, 2 and 3 along y, and 4
    // combines, 5 in all. With no blur the count is 1 + 1.
    blurPasses_ = std::max(1, horizontalPasses_ + vertical);
    numShaderPasses = blurPasses_ + 1;
    // Both inner programs limit the glow to the object's alpha, so nothing is drawn beyond the
    // image.
    if (inner_) {
        leftExtension = rightExtension = topExtension = bottomExtension = 0;
        return;
    }
    // Rounded up so that a part of a pixel is still covered: -2.83 gives 3. Both opposite sides
    // get the same margin whatever the sign, and saturation keeps huge values from overflowing.
    const int offsetX = rt::saturate<int>(std::ceil(std::abs(offsetX_)));
    const int offsetY = rt::saturate<int>(std::ceil(std::abs(offsetY_)));
    leftExtension = rightExtension = rt::saturatingAdd(BlurFilter::reachOf(blurX_, horizontalPasses_), offsetX);
    topExtension = bottomExtension = rt::saturatingAdd(BlurFilter::reachOf(blurY_, vertical), offsetY);
}

// For an inner glow, hiding the object and knocking it out are the same. For an outer one knockout
// wins: it cuts the object's shape out of the glow, while hiding alone shows the whole glow.
Shader& GlowFilter::combineFor() const {
    if (inner_) return knockout_ || objectHidden_ ? innerCombineKnockoutShader() : innerCombineShader();
    if (knockout_) return combineKnockoutShader();
    return objectHidden_ ? hideShader() : combineShader();
}

Shader* GlowFilter::initShader(int pass, BitmapData* preserved) {
    if (pass >= blurPasses_) {
        Shader& shader = combineFor();
        shader.input("sourceBitmap")->input = preserved;
        shader.parameter("offset")->value = {offsetX_, offsetY_};
        return &shader;
    }
    // Another glow may have left its values in this shared shader, so all four uniforms are set
    // for every blur pass.
    Shader& shader = blurAlphaShader();
    ShaderParameter& radius = *shader.parameter("uRadius");
    // Vertical passes count from 0 again for radiusOf(). A zero radius puts all seven samples on
    // one spot, so such a pass only colours.
    if (pass < horizontalPasses_)
        radius.value = {BlurFilter::radiusOf(blurX_, pass), 0.0};
    else if (blurY_ > 0)
        radius.value = {0.0, BlurFilter::radiusOf(blurY_, pass - horizontalPasses_)};
    else
        radius.value = {0.0, 0.0};
    // The last blur pass colours and strengthens the glow; the ones before carry only its alpha.
    const bool last = pass == blurPasses_ - 1;
    // The colour is premultiplied for the combine step: 0xFF0000 at alpha 0.5 becomes (0.5, 0, 0,
    // 0.5).
    const double a = last ? std::clamp(alpha_, 0.0, 1.0) : 1.0;
    if (last)
        shader.parameter("uColor")->value = {channel(color_, 16) * a, channel(color_, 8) * a, channel(color_, 0) * a,
                                             a};
    else
        shader.parameter("uColor")->value = {1.0, 1.0, 1.0, 1.0};
    // Applied once only; strength 2 in each of three passes would multiply the alpha by 8.
    shader.parameter("uStrength")->value = {last ? strength_ : 1.0};
    // Only the first pass inverts, since a second inversion would undo it.
    shader.parameter("uInner")->value = {pass == 0 && inner_ ? 1.0 : 0.0};
    return &shader;
}

// The placement is not copied, so a subclass that calls setPlacement() needs its own clone().
rt::Ref<BitmapFilter> GlowFilter::clone() const {
    return rt::make<GlowFilter>(color_, alpha_, blurX_, blurY_, strength_, quality_, inner_, knockout_);
}

RT_REFLECT(GlowFilter, "openfl.filters.GlowFilter", BitmapFilter) {
    r.construct([](rt::Args a) {
        return rt::make<GlowFilter>(uint32_t(a.integer(0, 0xFF0000)), a.num(1, 1), a.num(2, 6), a.num(3, 6),
                                    a.num(4, 2), a.integer(5, 1), a.flag(6), a.flag(7));
    });
    r.property("color", &GlowFilter::color, &GlowFilter::set_color);
    r.property("alpha", &GlowFilter::alpha, &GlowFilter::set_alpha);
    r.property("blurX", &GlowFilter::blurX, &GlowFilter::set_blurX);
    r.property("blurY", &GlowFilter::blurY, &GlowFilter::set_blurY);
    r.property("strength", &GlowFilter::strength, &GlowFilter::set_strength);
    r.property("quality", &GlowFilter::quality, &GlowFilter::set_quality);
    r.property("inner", &GlowFilter::inner, &GlowFilter::set_inner);
    r.property("knockout", &GlowFilter::knockout, &GlowFilter::set_knockout);
}

}  // namespace platform
