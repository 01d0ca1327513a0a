#include "orbanimate/filters/BevelFilter.h"

#include <cmath>

#include "orbanimate/filters/BlurPasses.h"
#include "platform/filters/BitmapFilterShader.h"
#include "platform/filters/BlurFilter.h"

namespace {

// MODE 0 copies the input (the bare bevel shader); 1 lays the bevel inside the object ("inner"),
// 2 outside it ("outer"), 3 over it ("full").
std::string fragmentSource(int mode) {
    return "#define MODE " + std::to_string(mode) + "\n" + platform::BitmapFilterShader::fragmentHeader + R"(varying vec4 textureCoords;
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
    explicit BevelShader(int mode = 0) : platform::BitmapFilterShader(fragmentSource(mode), blur_passes::bevelVertexSource) {
        parameter("offset")->value = {0.0, 0.0};
        parameter("uColorH")->value = {0.0, 0.0, 0.0, 0.0};
        parameter("uColorS")->value = {0.0, 0.0, 0.0, 0.0};
        parameter("uStrength")->value = {0.0};
        parameter("knockout")->value = {0.0};
    }
};

// Shared for the whole run and never freed, so no renderer outlives one of them.
platform::Shader& combineShader(int mode) {
    static platform::Shader* const shaders[3] = {rt::make<BevelShader>(1).detach(), rt::make<BevelShader>(2).detach(),
                                                 rt::make<BevelShader>(3).detach()};
    return *shaders[mode - 1];
}

double channel(int32_t rgb, int shift) { return double((rgb >> shift) & 0xFF) / 255.0; }

}  // namespace

BevelFilter::BevelFilter(double distance, double angle, int32_t highlightColor, double highlightAlpha,
                         int32_t shadowColor, double shadowAlpha, double blurX, double blurY, double strength,
                         int32_t quality, std::optional<std::string> type, bool knockout)
    : distance_(distance), angle_(angle), highlightColor_(highlightColor), highlightAlpha_(highlightAlpha),
      shadowColor_(shadowColor), shadowAlpha_(shadowAlpha), blurX_(blurX), blurY_(blurY), strength_(strength),
      quality_(quality), type_(type.value_or("inner")), knockout_(knockout) {
    updateSize();
    preserveObject = true;
    renderDirty = true;
}

double BevelFilter::set_distance(double value) {
    if (change(distance_, value)) updateSize();
    return value;
}

double BevelFilter::set_angle(double value) {
    if (change(angle_, value)) updateSize();
    return value;
}

double BevelFilter::set_blurX(double value) {
    if (change(blurX_, value)) updateSize();
    return value;
}

double BevelFilter::set_blurY(double value) {
    if (change(blurY_, value)) updateSize();
    return value;
}

std::string BevelFilter::set_type(const std::string& value) {
    if (change(type_, value)) updateSize();
    return value;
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

double BevelFilter::set_strength(double value) {
    change(strength_, value);
    return value;
}

int32_t BevelFilter::set_quality(int32_t value) {
    change(quality_, value);
    return value;
}

bool BevelFilter::set_knockout(bool value) {
    change(knockout_, value);
    return value;
}

void BevelFilter::updateSize() {
    offsetX_ = blur_passes::offsetX(angle_, distance_);
    offsetY_ = blur_passes::offsetY(angle_, distance_);
    const bool inner = type_ == "inner";
    topExtension = bottomExtension = inner ? 0 : int(std::ceil(std::abs(offsetY_) + blurY_));
    leftExtension = rightExtension = inner ? 0 : int(std::ceil(std::abs(offsetX_) + blurX_));
    calculateNumShaderPasses();
}

void BevelFilter::calculateNumShaderPasses() {
    horizontalPasses_ = platform::BlurFilter::passesFor(blurX_, quality_);
    verticalPasses_ = platform::BlurFilter::passesFor(blurY_, quality_);
    numShaderPasses = horizontalPasses_ + verticalPasses_ + 1;
}

platform::Shader* BevelFilter::initShader(int pass, platform::BitmapData* preserved) {
    if (pass < horizontalPasses_ + verticalPasses_)
        return &blur_passes::pass(pass, horizontalPasses_, blurX_, blurY_, 1.0);
    const int mode = type_ == "inner" ? 1 : type_ == "outer" ? 2 : type_ == "full" ? 3 : 0;
    if (mode == 0) return nullptr;
    platform::Shader& shader = combineShader(mode);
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
    return rt::make<BevelFilter>(distance_, angle_, highlightColor_, highlightAlpha_, shadowColor_, shadowAlpha_, blurX_,
                                 blurY_, strength_, quality_, type_, knockout_);
}

RT_REFLECT(BevelShader, "orbanimate.filters.BevelShader", platform::BitmapFilterShader) {
    r.construct([](rt::Args) { return rt::make<BevelShader>(); });
}

RT_REFLECT(BevelFilter, "orbanimate.filters.BevelFilter", platform::BitmapFilter) {
    r.construct([](rt::Args a) {
        const rt::Value type = a.value(10);
        return rt::make<BevelFilter>(a.num(0, 4), a.num(1, 45), a.integer(2, 0xFFFFFF), a.num(3, 1), a.integer(4, 0),
                                     a.num(5, 1), a.num(6, 4), a.num(7, 4), a.num(8, 1), a.integer(9, 1),
                                     type.isNull() ? std::nullopt : std::optional<std::string>(type.toString()),
                                     a.flag(11));
    });
    r.property("distance", &BevelFilter::distance, &BevelFilter::set_distance);
    r.property("angle", &BevelFilter::angle, &BevelFilter::set_angle);
    r.property("highlightColor", &BevelFilter::highlightColor, &BevelFilter::set_highlightColor);
    r.property("highlightAlpha", &BevelFilter::highlightAlpha, &BevelFilter::set_highlightAlpha);
    r.property("shadowColor", &BevelFilter::shadowColor, &BevelFilter::set_shadowColor);
    r.property("shadowAlpha", &BevelFilter::shadowAlpha, &BevelFilter::set_shadowAlpha);
    r.property("blurX", &BevelFilter::blurX, &BevelFilter::set_blurX);
    r.property("blurY", &BevelFilter::blurY, &BevelFilter::set_blurY);
    r.property("strength", &BevelFilter::strength, &BevelFilter::set_strength);
    r.property("quality", &BevelFilter::quality, &BevelFilter::set_quality);
    r.property("type", &BevelFilter::type, &BevelFilter::set_type);
    r.property("knockout", &BevelFilter::knockout, &BevelFilter::set_knockout);
    r.method("clone", &BevelFilter::clone);
    r.method("__updateSize", &BevelFilter::updateSize);
    r.method("__calculateNumShaderPasses", &BevelFilter::calculateNumShaderPasses);
}
