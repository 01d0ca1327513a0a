/*
 * Recolours each pixel with a matrix of 4 rows by 5 columns: four multipliers and an offset per
 * output channel. Scripts hand the matrix over as a flat array of numbers, which is copied into
 * the filter row by row. When the pass is drawn, initShader splits it into the two uniforms of a
 * shader that all these filters share, so they are written afresh each time.
 */
#include "platform/filters/ColorMatrixFilter.h"

#include "platform/filters/BitmapFilterShader.h"

namespace platform {

namespace {

Shader& colorMatrixShader() {
    // The input colours are premultiplied by alpha, so they are divided out before the matrix and
    // multiplied by the new alpha after it. Fully transparent pixels skip the division by zero.
    static Shader* const shader = rt::make<BitmapFilterShader>(std::string(BitmapFilterShader::fragmentHeader) + R"(
uniform mat4 uMultipliers;
uniform vec4 uOffsets;

void main(void)
{
	vec4 color = texture2D(openfl_Texture, openfl_TextureCoordv);
	if (color.a > 0.0) color.rgb /= color.a;
	color = clamp(uMultipliers * color + uOffsets, 0.0, 1.0);
	gl_FragColor = vec4(color.rgb * color.a, color.a);
}
)").detach();
    return *shader;
}

}  // namespace

// One pass is enough, and the extensions stay 0, because a pixel's result depends on that pixel
// alone.
ColorMatrixFilter::ColorMatrixFilter(const Matrix& matrix) : matrix_(matrix) { numShaderPasses = 1; }

void ColorMatrixFilter::setMatrix(const Matrix& matrix) { change(matrix_, matrix); }

// Builds a new array on each call, so editing it changes nothing until it is assigned back.
rt::Ref<rt::Array> ColorMatrixFilter::get_matrix() const {
    auto values = rt::make<rt::Array>();
    for (double v : matrix_) values->push(rt::Value(v));
    return values;
}

rt::Ref<rt::Array> ColorMatrixFilter::set_matrix(const rt::Ref<rt::Array>& values) {
    // Entries that are not given stay as in the identity: [0.5, 0, 0] halves red and leaves the
    // rest alone, and a null array resets the filter. Entries after the twentieth are ignored.
    Matrix matrix = identity;
    for (int i = 0; values && i < std::min(values->length(), 20); ++i) matrix[size_t(i)] = values->get(i).toFloat();
    setMatrix(matrix);
    return values;
}

Shader* ColorMatrixFilter::initShader(int, BitmapData*) {
    Shader& shader = colorMatrixShader();
    std::vector<double>& multipliers = shader.parameter("uMultipliers")->value;
    std::vector<double>& offsets = shader.parameter("uOffsets")->value;
    multipliers.resize(16);
    offsets.resize(4);
    // GLSL matrices are column-major: column j holds what input channel j adds to each output.
    for (size_t row = 0; row < 4; ++row) {
        // The multiplier of green in the red output, matrix_[1], lands at index 4.
        for (size_t column = 0; column < 4; ++column) multipliers[column * 4 + row] = matrix_[row * 5 + column];
        // Offsets are given on a 0 to 255 scale while the shader works in 0 to 1, so 51 becomes
        // 0.2.
        offsets[row] = matrix_[row * 5 + 4] / 255.0;
    }
    return &shader;
}

rt::Ref<BitmapFilter> ColorMatrixFilter::clone() const { return rt::make<ColorMatrixFilter>(matrix_); }

RT_REFLECT(ColorMatrixFilter, "openfl.filters.ColorMatrixFilter", BitmapFilter) {
    r.construct([](rt::Args a) {
        auto filter = rt::make<ColorMatrixFilter>();
        // Without an argument the filter keeps the matrix it was constructed with.
        if (a.has(0)) filter->set_matrix(rt::Ref<rt::Array>(a.value(0).asArray()));
        return filter;
    });
    r.property("matrix", &ColorMatrixFilter::get_matrix, &ColorMatrixFilter::set_matrix);
}

}  // namespace platform
