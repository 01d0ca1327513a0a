/*
 * Gathers meshes and sprite quads into shared vertex, index and uv arrays and draws them with one
 * `drawTriangles` call. Both adding methods rebase their indices past the vertices already present
 * and run `addCorner` for each index, so alphas and colour multipliers go per index while
 * positions and uvs go per vertex. `colored` and `hasColorOffsets` decide which arrays are filled,
 * so they must be set before the first add and hold until `render`. `reset` empties the batch for
 * reuse; after `dispose`, `addTriangles` throws.
 */
#include "orb/graphics/tile/OrbDrawTrianglesItem.h"

#include <algorithm>

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/graphics/frames/OrbFrame.h"
#include "orb/graphics/tile/OrbDrawQuadsItem.h"
#include "orb/util/OrbColor.h"
#include "platform/geom/ColorTransformObject.h"
#include "platform/geom/MatrixObject.h"
#include "runtime/Error.h"

// Scratch objects shared by all items: `addTriangles` overwrites them whenever the caller gives no
// position or no culling rectangle, so their values do not outlast a call.
rt::Ref<OrbBasePoint> OrbDrawTrianglesItem::point = OrbBasePoint::get();
rt::Ref<OrbRect> OrbDrawTrianglesItem::rect = OrbRect::get();

OrbRect* OrbDrawTrianglesItem::inflateBounds(OrbRect* bounds, double x, double y) {
    if (!bounds) rt::throwNullReference();
    // The width grows before x moves, which keeps the right edge in place: x 10, width 5 and a
    // point at 4 give x 4, width 11, and the edge stays at 15.
    if (x < bounds->x) {
        bounds->width += bounds->x - x;
        bounds->x = x;
    }
    if (y < bounds->y) {
        bounds->height += bounds->y - y;
        bounds->y = y;
    }
    if (x > bounds->x + bounds->width) bounds->width = x - bounds->x;
    if (y > bounds->y + bounds->height) bounds->height = y - bounds->y;
    return bounds;
}

OrbDrawTrianglesItem::OrbDrawTrianglesItem() { type = OrbDrawItemType::TRIANGLES; }

// Adds the shading of one index. The alpha is always stored; multipliers and offsets only for a
// coloured batch or one with offsets, four values each. The combined alpha travels in `alphas`
// alone, so the fourth multiplier is 1: a transform alpha of 0.5 on a half-transparent vertex
// colour stores 0.25.
void OrbDrawTrianglesItem::addCorner(const platform::ColorTransform* transform, const int32_t* color) {
    const platform::ColorTransform neutral;
    const platform::ColorTransform& t = transform ? *transform : neutral;
    // In a batch that is not coloured, a vertex colour is ignored entirely, its alpha included.
    const bool tinted = color && colored;
    alphas.push_back(t.alphaMultiplier * (tinted ? OrbColor::get_alphaFloat(*color) : 1.0));
    if (!colored && !hasColorOffsets) return;
    const double r = tinted ? OrbColor::get_redFloat(*color) : 1.0;
    const double g = tinted ? OrbColor::get_greenFloat(*color) : 1.0;
    const double b = tinted ? OrbColor::get_blueFloat(*color) : 1.0;
    colorMultipliers.insert(colorMultipliers.end(),
                            {t.redMultiplier * r, t.greenMultiplier * g, t.blueMultiplier * b, 1.0});
    colorOffsets.insert(colorOffsets.end(), {t.redOffset, t.greenOffset, t.blueOffset, t.alphaOffset});
}

void OrbDrawTrianglesItem::addTriangles(std::span<const double> meshVertices, std::span<const int32_t> meshIndices,
                                        std::span<const double> uvs, std::span<const int32_t> meshColors,
                                        OrbBasePoint* position, OrbRect* cullingRect,
                                        const platform::ColorTransform* transform) {
    if (!bounds) rt::throwNullReference();  // disposed
    const OrbBasePoint& at = position ? *position : *point->set(0, 0);
    const OrbRect& cull = cullingRect ? *cullingRect : *rect->set(0, 0, OrbG::width, OrbG::height);

    // An odd trailing coordinate is dropped: 7 values make 3 vertices.
    const size_t count = meshVertices.size() / 2;
    const size_t firstValue = vertices.size();
    // Read before the mesh is appended, as its indices start from here: with 4 vertices in the
    // batch, mesh index 0 becomes 4.
    const int32_t base = get_numVertices();
    vertices.resize(firstValue + count * 2);
    for (size_t i = 0; i < count; ++i) {
        const double x = at.x + meshVertices[2 * i], y = at.y + meshVertices[2 * i + 1];
        vertices[firstValue + 2 * i] = x;
        vertices[firstValue + 2 * i + 1] = y;
        // The first vertex restarts the box at zero size, so `bounds` covers this mesh alone and
        // not the origin or an earlier mesh.
        if (i == 0)
            bounds->set(x, y, 0, 0);
        else
            inflateBounds(bounds.get(), x, y);
    }
    const OrbRect& box = *bounds;
    // The comparisons are strict, so a mesh that merely touches the culling edge is left out. The
    // count test comes first because an empty mesh leaves `bounds` at its previous value.
    const bool visible = count > 0 && box.x + box.width > cull.x && cull.x + cull.width > box.x &&
                         box.y + box.height > cull.y && cull.y + cull.height > box.y;

    if (!visible) {
        // Only the vertices have been written so far, so cutting them back undoes the whole mesh.
        vertices.resize(firstValue);
    } else {
        // Exactly one u, v pair per vertex keeps later meshes of the batch on their own pairs.
        const size_t uvValues = std::min(uvs.size(), count * 2);
        uvtData.insert(uvtData.end(), uvs.begin(), uvs.begin() + uvValues);
        // Missing uv values become 0 and surplus ones were cut above: 4 vertices need 8 values, so
        // 6 given are followed by two zeros, and of 10 given the first 8 are taken.
        uvtData.resize(uvtData.size() + count * 2 - uvValues, 0.0);

        // Whole triangles within the mesh only: an index outside it would reach another mesh's
        // vertices once rebased.
        const size_t firstIndex = indices.size();
        // One or two leftover indices are ignored: 7 indices give two triangles.
        for (size_t t = 0; t + 3 <= meshIndices.size(); t += 3) {
            const int32_t* corner = meshIndices.data() + t;
            if (!std::all_of(corner, corner + 3, [count](int32_t i) { return i >= 0 && size_t(i) < count; }))
                continue;
            for (int j = 0; j < 3; ++j) {
                // Each index is pushed together with its corner's shading, so the arrays stay in
                // step even when a triangle is skipped. A vertex beyond the end of `meshColors`
                // counts as untinted.
                indices.push_back(corner[j] + base);
                addCorner(transform, size_t(corner[j]) < meshColors.size() ? &meshColors[corner[j]] : nullptr);
            }
        }
        if (colored) {
            // One entry per vertex, with 0 where the mesh has no colour, so later meshes keep
            // their places.
            for (size_t i = 0; i < count; ++i) colors.push_back(i < meshColors.size() ? meshColors[i] : 0);
            colorsPosition += int32_t(count);
        }
        verticesPosition += int32_t(count * 2);
        // Counts the indices accepted, not those passed in, as skipped triangles add none.
        indicesPosition += int32_t(indices.size() - firstIndex);
    }
    // Done for visible and culled meshes alike, and only here at the end, because `at` and `cull`
    // refer to these objects until then. The shared scratch objects are not handed over.
    if (position) position->putWeak();
    if (cullingRect) cullingRect->putWeak();
}

// Adds a frame as four vertices and two triangles. Unlike `addTriangles` it does no culling and
// leaves `bounds` alone.
void OrbDrawTrianglesItem::addQuad(const OrbFrame& frame, const platform::Matrix& matrix,
                                   const platform::ColorTransform* transform) {
    const int32_t base = get_numVertices();
    const double w = frame.frame->width, h = frame.frame->height;
    const double xs[4] = {0, w, w, 0}, ys[4] = {0, 0, h, h};
    // Corners run top left, top right, bottom right, bottom left, and the uv pairs below follow
    // the same order. For a 10 by 20 frame with a and d 2, b and c 0, tx 5 and ty 0, the third
    // corner lands at (25, 40).
    for (int i = 0; i < 4; ++i)
        vertices.insert(vertices.end(), {matrix.a * xs[i] + matrix.c * ys[i] + matrix.tx,
                                         matrix.b * xs[i] + matrix.d * ys[i] + matrix.ty});
    // The uv rectangle holds left, top, right and bottom.
    const OrbRect& uv = *frame.uv;
    uvtData.insert(uvtData.end(), {uv.x, uv.y, uv.width, uv.y, uv.width, uv.height, uv.x, uv.height});
    // The triangles share the diagonal from corner 0 to corner 2. With 8 vertices already present
    // the indices are 8, 9, 10, 10, 11, 8, and six shading entries are added for the four
    // vertices.
    for (int32_t corner : {0, 1, 2, 2, 3, 0}) {
        indices.push_back(base + corner);
        addCorner(transform, nullptr);
    }
    if (colored) {
        const platform::ColorTransform neutral;
        const platform::ColorTransform& t = transform ? *transform : neutral;
        // The same packed colour for each of the four vertices. `render` does not read `colors`;
        // the tint it draws comes from `addCorner`.
        colors.insert(colors.end(), 4,
                      OrbColor::fromRGBFloat(t.redMultiplier, t.greenMultiplier, t.blueMultiplier, t.alphaMultiplier));
        colorsPosition += 4;
    }
    verticesPosition += 8;
    indicesPosition += 6;
}

// Keeps `bounds`, which `addTriangles` needs, and `shader`. Clearing the vectors keeps their
// capacity for the next batch.
void OrbDrawTrianglesItem::reset() {
    OrbDrawBaseItem::reset();
    vertices.clear();
    indices.clear();
    uvtData.clear();
    colors.clear();
    verticesPosition = indicesPosition = colorsPosition = 0;
    alphas.clear();
    colorMultipliers.clear();
    colorOffsets.clear();
}

void OrbDrawTrianglesItem::dispose() {
    OrbDrawBaseItem::dispose();
    vertices = {};
    indices = {};
    uvtData = {};
    colors = {};
    bounds = nullptr;
    alphas = {};
    colorMultipliers = {};
    colorOffsets = {};
}

void OrbDrawTrianglesItem::render(OrbCamera* camera) {
    // An early exit touches neither the shader nor the canvas and counts no drawing call.
    if (!OrbG::renderTile || get_numTriangles() == 0 || !graphicDrawable()) return;
    // The batch's own shader takes precedence over the graphic's. It may be shared with other
    // batches, so each parameter this draw relies on is set again here.
    OrbGraphicsShader& s = shader ? *shader : *graphics->shader;
    s.bitmap->input = graphics->bitmap;
    s.bitmap->filter = camera->antialiasing || antialiasing ? platform::TextureFilter::LINEAR
                                                            : platform::TextureFilter::NEAREST;
    // The fill takes the wrap as it stands; the shader's own goes back after it, so the quads
    // later drawn with the same shader keep theirs.
    const platform::TextureWrap wrap = s.bitmap->wrap;
    s.bitmap->wrap = platform::TextureWrap::REPEAT;
    s.alpha->assignValues(alphas);
    const bool tinted = colored || hasColorOffsets;
    // An untinted batch leaves the colour parameters as they stand and sets `hasColorTransform` to
    // false instead.
    if (tinted) {
        s.colorMultiplier->assignValues(colorMultipliers);
        s.colorOffset->assignValues(colorOffsets);
    }
    OrbDrawQuadsItem::setParameterValue(*s.hasTransform, true);
    OrbDrawQuadsItem::setParameterValue(*s.hasColorTransform, tinted);
    const auto& canvas = camera->canvas->graphics();
    canvas->overrideBlendMode(blend);
    canvas->beginShaderFill(rt::Ref<platform::Shader>(&s));
    canvas->drawTriangles(vertices, indices, uvtData, platform::TriangleCulling::NONE);
    canvas->endFill();
    s.bitmap->wrap = wrap;
    OrbDrawBaseItem::render(camera);
}

RT_REFLECT(OrbDrawTrianglesItem, "orb.graphics.tile.OrbDrawTrianglesItem", OrbDrawBaseItem) {
    r.construct([](rt::Args) { return rt::make<OrbDrawTrianglesItem>(); });
    r.field("shader", &OrbDrawTrianglesItem::shader);
    r.field("alphas", &OrbDrawTrianglesItem::alphas);
    r.field("colorMultipliers", &OrbDrawTrianglesItem::colorMultipliers);
    r.field("colorOffsets", &OrbDrawTrianglesItem::colorOffsets);
    r.field("vertices", &OrbDrawTrianglesItem::vertices);
    r.field("indices", &OrbDrawTrianglesItem::indices);
    r.field("uvtData", &OrbDrawTrianglesItem::uvtData);
    r.field("colors", &OrbDrawTrianglesItem::colors);
    r.field("verticesPosition", &OrbDrawTrianglesItem::verticesPosition);
    r.field("indicesPosition", &OrbDrawTrianglesItem::indicesPosition);
    r.field("colorsPosition", &OrbDrawTrianglesItem::colorsPosition);
    r.field("bounds", &OrbDrawTrianglesItem::bounds);
    // Script arrays arrive as vectors.
    r.method("addTriangles",
             [](OrbDrawTrianglesItem* item, const std::vector<double>& vertices, const std::vector<int32_t>& indices,
                const std::vector<double>& uvtData, const std::vector<int32_t>& colors, OrbBasePoint* position,
                OrbRect* cullingRect, const platform::ColorTransform* transform) {
                 // The vectors convert to spans that view them, without a copy, for the length of
                 // the call.
                 item->addTriangles(vertices, indices, uvtData, colors, position, cullingRect, transform);
             },
             {rt::Value(), rt::Value(), rt::Value(), rt::Value()});
    r.method("addQuad", [](OrbDrawTrianglesItem* item, OrbFrame* frame, const platform::Matrix& matrix,
                           const platform::ColorTransform* transform) {
        // A script can pass null for the frame, which the C++ method takes by reference, so it is
        // checked before the dereference.
        if (!frame) rt::throwNullReference();
        item->addQuad(*frame, matrix, transform);
    });
    r.staticField("point", &OrbDrawTrianglesItem::point);
    r.staticField("rect", &OrbDrawTrianglesItem::rect);
    r.staticMethod("inflateBounds", &OrbDrawTrianglesItem::inflateBounds);
}
