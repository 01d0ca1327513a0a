#pragma once

#include <vector>

#include "orb/graphics/tile/OrbDrawBaseItem.h"
#include "orb/graphics/tile/OrbGraphicsShader.h"

// The batch nearly everything on screen goes through: one quad per sprite frame (its rectangle
// in the graphic's bitmap and its 2×3 matrix) with per-vertex alpha and, for coloured batches,
// colour multipliers and offsets, drawn as one `drawQuads` through the sprite shader. The arrays
// keep their capacity across frames, so a steady frame does not allocate.
//
// A batch of the graphic's own default shader whose quads are all plain tints (a colour of whole
// bytes at full alpha, or a whole-byte alpha alone, without offsets) keeps one colour per quad
// instead of the per-vertex arrays, and is drawn as tinted quads: the texel times the colour,
// which is what the default shader computes for such a tint, through a far smaller program.
// The colour arrays are filled in only when the batch takes the shader after all; `alphas` is
// always kept, four per quad.
class OrbDrawQuadsItem final : public OrbDrawBaseItem {
    RT_CLASS(OrbDrawQuadsItem);

public:
    static constexpr int32_t VERTICES_PER_QUAD = 4;

    // Quads an item has room for from the start: the small batches of a busy frame (a sprite or
    // a few of one image) then never grow its arrays.
    static constexpr int32_t QUADS_AT_FIRST = 8;

    OrbDrawQuadsItem();

    // The shader of the batch's draws; null for the graphic's own.
    rt::Ref<OrbGraphicsShader> shader;
    std::vector<double> rects;             // x, y, width, height per quad
    std::vector<double> transforms;        // a, b, c, d, tx, ty per quad
    std::vector<double> alphas;            // one per vertex
    std::vector<double> colorMultipliers;  // four per vertex, coloured batches only
    std::vector<double> colorOffsets;      // four per vertex (0..255), coloured batches only
    std::vector<uint32_t> tints;           // ARGB per quad while `plainTints`
    // Whether every quad so far is a plain tint of the default shader, kept in `tints` alone.
    bool plainTints = true;

    void reset() override;
    void dispose() override;
    void render(OrbCamera* camera) override;
    // The frame's rectangle placed by `matrix` in the camera's canvas, faded and tinted by the
    // transform (none: unchanged).
    void addQuad(const OrbFrame& frame, const platform::Matrix& matrix, const platform::ColorTransform* transform) override;
    // The same, for a caller that knows whether the transform has offsets (hasRGBAOffsets), as
    // the batch's key does.
    void addQuad(const OrbFrame& frame, const platform::Matrix& matrix, const platform::ColorTransform* transform,
                 bool hasOffsets);
    // Gives the arrays room for `quads` quads in all, so that a batch known to reach that size
    // makes its room once instead of growing into it over several frames.
    void reserveQuads(int32_t quads);
    // Element 0 of a boolean parameter.
    static void setParameterValue(platform::ShaderParameter& parameter, bool value);

private:
    // Adds one quad's colour to the per-vertex colour arrays of a coloured batch.
    void addVertexColors(const platform::ColorTransform& t);
    // Moves the colours kept in `tints` into the per-vertex colour arrays.
    void leavePlainTints();
    // Whether the batch draws as tinted quads on `camera` with pixels the shader would give.
    bool drawsTinted(const OrbCamera& camera) const;
};
