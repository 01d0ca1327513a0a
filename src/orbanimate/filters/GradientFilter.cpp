/*
 * Builds a table of ARGB colours from parallel lists of colours, alphas and ratios, and chooses
 * the shader that joins the coloured layer to the object. Setting a list rebuilds the table in
 * colorFadeArr_; uploadColorTable later copies it to a shared bitmap, which the gradientSampling
 * shader code reads. A subclass must call finishConstruction from its own constructor, since the
 * constructor here computes neither the sizes nor the table.
 */
#include "orbanimate/filters/GradientFilter.h"

#include <algorithm>
#include <cmath>

#include "orbanimate/filters/BlurPasses.h"
#include "platform/display/BitmapData.h"
#include "platform/filters/BitmapFilterShader.h"
#include "platform/filters/GlowFilter.h"

namespace {

// Truncation toward zero that stays defined for infinite, undefined and huge values.
int64_t whole(double value) {
    // Infinite and undefined values become 0. The clamp bounds lie just below 2^53, where doubles
    // still hold whole numbers exactly, and well within int64_t.
    if (!std::isfinite(value)) return 0;
    return int64_t(std::trunc(std::clamp(value, -9.0e15, 9.0e15)));
}

// Ask valid() before at() with the same list and index; the callers supply a fallback for a
// missing stop.
bool valid(const rt::Ref<rt::Array>& list, int index) { return index >= 0 && index < rt::deref(list).length(); }
double at(const rt::Ref<rt::Array>& list, int index) { return list->get(index).toFloat(); }
uint32_t byteOf(int64_t color, int shift) { return uint32_t(color >> shift) & 0xFF; }

// The object at the pixel with the coloured layer moved by `offset` pixels over it.
platform::Shader& fullCombineShader() {
    // Sampling the layer at the coordinate minus the step moves it forward by the offset: with an
    // x offset of 3, pixel 10 shows the layer's pixel 7.
    static platform::Shader* const shader =
        rt::make<platform::BitmapFilterShader>(std::string(platform::BitmapFilterShader::fragmentHeader) +
                                                   R"(varying vec4 textureCoords;
uniform sampler2D sourceBitmap;

void main(void)
{
	vec4 src = texture2D(sourceBitmap, textureCoords.xy);
	vec4 g = texture2D(openfl_Texture, textureCoords.zw);
	gl_FragColor = vec4(src.rgb * (1.0 - g.a) + g.rgb, clamp(src.a + g.a, 0.0, 1.0));
}
)",
                                               blur_passes::offsetVertexSource(
                                                   "vec4(openfl_TextureCoord, openfl_TextureCoord - step)"))
            .detach();
    return *shader;
}

}  // namespace

GradientFilter::GradientFilter(double distance, double angle, rt::Ref<rt::Array> colors, rt::Ref<rt::Array> alphas,
                               rt::Ref<rt::Array> ratios, double blurX, double blurY, double strength,
                               int32_t quality, std::optional<std::string> type, bool knockout)
    : OffsetBlurFilter(distance, angle, blurX, blurY, strength, quality, std::move(type), knockout, 2),
      colors_(std::move(colors)), alphas_(std::move(alphas)), ratios_(std::move(ratios)) {}

// Kept apart from the constructor so that a subclass can call it once its own overrides are in
// effect.
void GradientFilter::finishConstruction() {
    updateSize();
    setColorBitmap();
    preserveObject = true;
    renderDirty = true;
}

rt::Ref<rt::Array> GradientFilter::set_colors(const rt::Ref<rt::Array>& value) {
    // Writing an element into the array already held does not pass through this setter. The table
    // then follows only when setColorBitmap runs again, which scripts can call as
    // __setColorBitmap.
    if (change(colors_, value)) setColorBitmap();
    return value;
}

rt::Ref<rt::Array> GradientFilter::set_alphas(const rt::Ref<rt::Array>& value) {
    if (change(alphas_, value)) setColorBitmap();
    return value;
}

rt::Ref<rt::Array> GradientFilter::set_ratios(const rt::Ref<rt::Array>& value) {
    if (change(ratios_, value)) setColorBitmap();
    return value;
}

// Entry j interpolates between the stops around it, passing at most one stop per entry; entries
// before the first stop take its colour and alpha.
void GradientFilter::setColorBitmap() {
    colorFadeArr_.clear();
    int i = 0;
    for (int j = 0; j < kTableSize; ++j) {
        double start = valid(ratios_, i) ? at(ratios_, i) : 0;
        double end = valid(ratios_, i + 1) ? at(ratios_, i + 1) : 255;
        // The test is strict, so an entry equal to a stop still belongs to the segment ending
        // there. With ratios 0, 128 and 255, entry 128 has t = 1, and entry 129 moves to i = 1
        // with t = 1/127.
        if (end < j) {
            ++i;
            start = valid(ratios_, i) ? at(ratios_, i) : 0;
            end = valid(ratios_, i + 1) ? at(ratios_, i + 1) : 255;
        }
        const double a0 = valid(alphas_, i) ? at(alphas_, i) : 1.0;
        // Past the last stop a missing colour repeats c0 but a missing alpha counts as 1.0, so
        // after a last stop at ratio 200 with alpha 0 the colour holds while the opacity rises.
        const double a1 = valid(alphas_, i + 1) ? at(alphas_, i + 1) : 1.0;
        const int64_t c0 = valid(colors_, i) ? whole(at(colors_, i)) : 0;
        const int64_t c1 = valid(colors_, i + 1) ? whole(at(colors_, i + 1)) : c0;
        uint32_t entry;
        // Without this branch an entry before the first stop would extrapolate: ratios 50 and 150
        // would give entry 10 a t of -0.4.
        if (i == 0 && j < start) {
            entry = uint32_t(whole(a0 * 255) & 0xFF) << 24 | uint32_t(c0 & 0xFFFFFF);
        } else {
            // With ratios 0 and 200, entry 50 has t = 0.25, so a channel going from 255 to 0 gives
            // 191.25, cut to 191. When both stops share a ratio, t is not finite and whole() turns
            // the channels into 0.
            const double t = (j - start) / (end - start), u = 1 - t;
            const double alpha0 = double(whole(a0 * 255) & 0xFF), alpha1 = double(whole(a1 * 255) & 0xFF);
            const auto mix = [&](double from, double to) { return uint32_t(whole(u * from + t * to)) & 0xFF; };
            entry = mix(alpha0, alpha1) << 24 | mix(byteOf(c0, 16), byteOf(c1, 16)) << 16 |
                    mix(byteOf(c0, 8), byteOf(c1, 8)) << 8 | mix(byteOf(c0, 0), byteOf(c1, 0));
        }
        colorFadeArr_.push_back(entry);
    }
}

// Reads the entry's texel at its centre, so that alphas held as bytes find their entry exactly.
const char* const GradientFilter::gradientSampling = R"(uniform sampler2D colorGradient;

vec4 gradientAt(float x)
{
	float entry = clamp(floor(x * 255.0 + 0.001), 0.0, 254.0);
	return texture2D(colorGradient, vec2((entry + 0.5) / 255.0, 0.5));
}
)";

platform::BitmapData& GradientFilter::colorFadeBmp() {
    // One row of kTableSize texels, holding the table of whichever filter uploaded last.
    static platform::BitmapData* const bitmap = rt::make<platform::BitmapData>(kTableSize, 1, true, 0).detach();
    return *bitmap;
}

void GradientFilter::uploadColorTable() const {
    platform::BitmapData& bitmap = colorFadeBmp();
    bitmap.lock();
    // Relies on setColorBitmap having run, as finishConstruction ensures; it leaves exactly
    // kTableSize entries.
    for (int j = 0; j < kTableSize; ++j) bitmap.setPixel32(j, 0, colorFadeArr_[size_t(j)]);
    bitmap.unlock();
}

platform::Shader* GradientFilter::combineShader(platform::BitmapData* preserved, double offsetX,
                                                double offsetY) const {
    using platform::GlowFilter;
    platform::Shader* shader = nullptr;
    if (type_ == "full")
        shader = knockout_ ? &GlowFilter::hideShader() : &fullCombineShader();
    else if (type_ == "inner")
        shader = knockout_ ? &GlowFilter::innerCombineKnockoutShader() : &GlowFilter::innerCombineShader();
    else if (type_ == "outer")
        shader = knockout_ ? &GlowFilter::combineKnockoutShader() : &GlowFilter::combineShader();
    // An unrecognised type ends here with no shader, before any parameter is touched.
    if (!shader) return nullptr;
    // These shaders are shared, so the image and offset are written again on each request.
    shader->input("sourceBitmap")->input = preserved;
    shader->parameter("offset")->value = {offsetX, offsetY};
    return shader;
}

// No constructor is registered here; a subclass registers its own, as GradientBevelFilter does
// through constructByName.
RT_REFLECT(GradientFilter, "orbanimate.filters.GradientFilter", OffsetBlurFilter) {
    r.property("colors", &GradientFilter::colors, &GradientFilter::set_colors);
    r.property("alphas", &GradientFilter::alphas, &GradientFilter::set_alphas);
    r.property("ratios", &GradientFilter::ratios, &GradientFilter::set_ratios);
    r.method("__setColorBitmap", &GradientFilter::setColorBitmap);
}
