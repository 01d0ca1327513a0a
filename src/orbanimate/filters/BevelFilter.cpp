/*
 * Draws a bevel in two stages: blur passes spread the image's alpha, then a combine pass compares
 * that alpha at two shifted points and lays the coloured result against the preserved image.
 * initShader picks the shader for each pass and fills in its parameters from the filter's fields.
 * The combine programs are shared between filters, so they carry no lasting state of any one
 * filter.
 */
#include "orbanimate/filters/BevelFilter.h"

#include "orbanimate/filters/BlurPasses.h"
#include "platform/filters/BitmapFilterShader.h"

namespace {

// MODE 0 copies the input (the bare bevel shader); 1 lays the bevel inside the object ("inner"),
// 2 outside it ("outer"), 3 over it ("full").
std::string fragmentSource(int mode) {
    // The mode is compiled in, so each combine kind is a program of its own. Only the difference
    // of the two alpha samples counts: at strength 1, 0.75 ahead and 0.25 behind give highlight
    // 0.5 and shadow 0, and equal samples give no bevel.
    return "#define MODE " + std::to_string(mode) + "\n" + platform::BitmapFilterShader::fragmentHeader +
           R"(varying vec4 textureCoords;
uniform sampler2D sourceBitmap;
uniform vec4 uColorH;
uniform vec4 uColorS;
uniform float uStrength;
uniform int knockout;

void main(void)
{
	vec2 uv = openfl_TextureCoordv;
#if MODE == 0
	gl_FragColor = texture2D(openfl_Texture, uv);
#else
	float highlightAlpha = texture2D(openfl_Texture, textureCoords.zw).a * uStrength;
	float shadowAlpha = texture2D(openfl_Texture, textureCoords.xy).a * uStrength;
	float shadow = clamp(shadowAlpha - highlightAlpha, 0.0, 1.0);
	float highlight = clamp(highlightAlpha - shadowAlpha, 0.0, 1.0);
	vec4 bevel = uColorS * shadow + uColorH * highlight;
	vec4 src = texture2D(sourceBitmap, uv);
#if MODE == 1
	gl_FragColor = knockout != 0 ? bevel * src.a : vec4(src.rgb * (1.0 - bevel.a) + bevel.rgb * src.a, src.a);
#elif MODE == 2
	gl_FragColor = knockout != 0 ? bevel * (1.0 - src.a) : src + bevel * (1.0 - src.a);
#else
	gl_FragColor = knockout != 0 ? bevel : src + bevel;
#endif
#endif
}
)";
}

// The bevel's program with the offset coordinates; the combine kinds are its instances.
class BevelShader : public platform::BitmapFilterShader {
    RT_CLASS(BevelShader);

public:
    explicit BevelShader(int mode = 0)
        : platform::BitmapFilterShader(fragmentSource(mode), blur_passes::bevelVertexSource()) {
        // These zeros are starting values; initShader overwrites all five before it hands out a
        // combine shader.
        parameter("offset")->value = {0.0, 0.0};
        parameter("uColorH")->value = {0.0, 0.0, 0.0, 0.0};
        parameter("uColorS")->value = {0.0, 0.0, 0.0, 0.0};
        parameter("uStrength")->value = {0.0};
        parameter("knockout")->value = {0.0};
    }
};

// Shared for the whole run and never freed, so no renderer outlives one of them.
platform::Shader& combineShader(int mode) {
    // The first call builds all three programs. Index 0 holds mode 1, so `mode` must be 1 to 3;
    // initShader returns before this call when the mode is 0.
    static platform::Shader* const shaders[3] = {rt::make<BevelShader>(1).detach(), rt::make<BevelShader>(2).detach(),
                                                 rt::make<BevelShader>(3).detach()};
    return *shaders[mode - 1];
}

// Scales one colour byte to 0..1: for 0xFF8000, shift 8 picks 0x80, which gives 128 / 255, about
// 0.502.
double channel(int32_t rgb, int shift) { return double((rgb >> shift) & 0xFF) / 255.0; }

}  // namespace

BevelFilter::BevelFilter(double distance, double angle, int32_t highlightColor, double highlightAlpha,
                         int32_t shadowColor, double shadowAlpha, double blurX, double blurY, double strength,
                         int32_t quality, std::optional<std::string> type, bool knockout)
    : OffsetBlurFilter(distance, angle, blurX, blurY, strength, quality, std::move(type), knockout, 1),
      highlightColor_(highlightColor), highlightAlpha_(highlightAlpha), shadowColor_(shadowColor),
      shadowAlpha_(shadowAlpha) {
    // Called in this constructor's body because a virtual call made while the base is under
    // construction would not reach this class's updateExtensions.
    updateSize();
    // The combine pass samples the unblurred image, which initShader receives as `preserved`.
    preserveObject = true;
    renderDirty = true;
}

int32_t BevelFilter::set_highlightColor(int32_t value) {
    change(highlightColor_, value);
    return value;
}

double BevelFilter::set_highlightAlpha(double value) {
    change(highlightAlpha_, value);
    return value;
}

int32_t BevelFilter::set_shadowColor(int32_t value) {
    change(shadowColor_, value);
    return value;
}

double BevelFilter::set_shadowAlpha(double value) {
    change(shadowAlpha_, value);
    return value;
}

platform::Shader* BevelFilter::initShader(int pass, platform::BitmapData* preserved) {
    // The blur runs at strength 1.0 because the combine shader multiplies by strength_ itself;
    // passing it here too would apply it twice.
    if (pass < blurPasses()) return &blurShader(pass, 1.0);
    // The names must match exactly, so "Inner" gives mode 0 and no shader.
    const int mode = type_ == "inner" ? 1 : type_ == "outer" ? 2 : type_ == "full" ? 3 : 0;
    if (mode == 0) return nullptr;
    platform::Shader& shader = combineShader(mode);
    // Bevels of the same mode share this shader, so each input is set on each request; one left
    // out would keep the value of the filter drawn before.
    shader.input("sourceBitmap")->input = preserved;
    shader.parameter("uColorH")->value = {channel(highlightColor_, 16), channel(highlightColor_, 8),
                                          channel(highlightColor_, 0), highlightAlpha_};
    shader.parameter("uColorS")->value = {channel(shadowColor_, 16), channel(shadowColor_, 8), channel(shadowColor_, 0),
                                          shadowAlpha_};
    shader.parameter("uStrength")->value = {strength_};
    shader.parameter("knockout")->value = {knockout_ ? 1.0 : 0.0};
    shader.parameter("offset")->value = {offsetX_, offsetY_};
    return &shader;
}

rt::Ref<platform::BitmapFilter> BevelFilter::clone() const {
    // The copy goes through the constructor, so it works out its own size and starts dirty.
    return rt::make<BevelFilter>(distance_, angle_, highlightColor_, highlightAlpha_, shadowColor_, shadowAlpha_,
                                 blurX_, blurY_, strength_, quality_, type_, knockout_);
}

RT_REFLECT(BevelShader, "orbanimate.filters.BevelShader", platform::BitmapFilterShader) {
    // Made by name, the shader has mode 0 and copies its input.
    r.construct([](rt::Args) { return rt::make<BevelShader>(); });
}

RT_REFLECT(BevelFilter, "orbanimate.filters.BevelFilter", OffsetBlurFilter) {
    r.construct([](rt::Args a) {
        const rt::Value type = a.value(10);
        // The fallback numbers repeat the defaults in the constructor's declaration; change both
        // together, or scripts and C++ callers will get different bevels.
        return rt::make<BevelFilter>(a.num(0, 4), a.num(1, 45), a.integer(2, 0xFFFFFF), a.num(3, 1), a.integer(4, 0),
                                     a.num(5, 1), a.num(6, 4), a.num(7, 4), a.num(8, 1), a.integer(9, 1),
                                     type.isNull() ? std::nullopt : std::optional<std::string>(type.toString()),
                                     a.flag(11));
    });
    r.property("highlightColor", &BevelFilter::highlightColor, &BevelFilter::set_highlightColor);
    r.property("highlightAlpha", &BevelFilter::highlightAlpha, &BevelFilter::set_highlightAlpha);
    r.property("shadowColor", &BevelFilter::shadowColor, &BevelFilter::set_shadowColor);
    r.property("shadowAlpha", &BevelFilter::shadowAlpha, &BevelFilter::set_shadowAlpha);
    r.method("clone", &BevelFilter::clone);
}
