/*
 * Records fills, outlines and shapes as commands in a State that the renderer reads. A draw call
 * pushes its numbers into flat buffers, and addCommand() stores their offsets with the current
 * fill index and blend mode. moveTo and lineTo gather corners in an open path, which closePath()
 * turns into triangles and an outline; a change of fill therefore closes the path first. Changes
 * pass through edit(), or through counted() where the whole state is emptied or replaced, so a
 * kept state stays as it was.
 */
#include "platform/display/Graphics.h"

#include <algorithm>
#include <cmath>

#include "platform/geom/MatrixObject.h"

namespace platform {

// What a kept state holds, until it is put back.
class Graphics::Kept final : public rt::Object {
public:
    explicit Kept(std::shared_ptr<State> state) : state(std::move(state)) {}
    // Null once putBackState() has moved it out.
    std::shared_ptr<State> state;
};

// counted() has to run before the use_count test: the record may take a share of the state there,
// and the change must then go into a copy. Each call counts as a change even if the caller alters
// nothing, so plain reading goes through state().
Graphics::State& Graphics::edit() {
    counted();
    if (state_.use_count() > 1) state_ = std::make_shared<State>(*state_);
    return *state_;
}

void Graphics::counted() {
    // Told first: the record may keep the state as it is before the change.
    changing(*this);
    ++changes_;
}

rt::Ref<rt::Object> Graphics::keepState() const { return rt::make<Kept>(state_); }

// An object of another type, or one whose state was already put back, is ignored and not counted.
// The state is moved out of `kept`, so each kept object can be put back once.
void Graphics::putBackState(rt::Object& kept) {
    auto* held = dynamic_cast<Kept*>(&kept);
    if (!held || !held->state) return;
    counted();
    state_ = std::move(held->state);
}

void Graphics::clear() {
    counted();
    if (state_.use_count() > 1) {
        // Kept elsewhere: nothing of it is worth a copy.
        state_ = std::make_shared<State>();
        return;
    }
    // Emptied in place, the vectors keep their capacity. The open outline is dropped without being
    // filled.
    State& s = *state_;
    s.commands.clear();
    s.fills.clear();
    s.params.clear();
    s.inputs.clear();
    s.floats.clear();
    s.ints.clear();
    s.fill.reset();
    s.blend.reset();
    s.line.reset();
    s.path.clear();
}

Graphics::Fill& Graphics::startFill(FillKind kind, const Matrix* matrix) {
    // An open outline belongs to the fill before this one, so it is recorded before s.fill moves
    // on.
    closePath();
    State& s = edit();
    // The size before emplace_back is the new entry's index. Earlier fills stay in the list, since
    // recorded commands refer to them by index.
    s.fill = uint32_t(s.fills.size());
    Fill& f = s.fills.emplace_back();
    f.kind = kind;
    if (matrix) f.hasMatrix = true, f.matrix = *matrix;
    return f;
}

void Graphics::beginFill(uint32_t rgb, double alpha) {
    const double a = std::clamp(alpha, 0.0, 1.0);
    // Any top byte in rgb is masked off to make room for alpha: 0.5 gives 127.5, rounded to 128,
    // so 0xFF0000 is stored as 0x80FF0000.
    startFill(FillKind::Solid, nullptr).argb = (uint32_t(std::lround(a * 255)) << 24) | (rgb & 0xFFFFFF);
}

void Graphics::beginBitmapFill(const rt::Ref<BitmapData>& bitmap, const Matrix* matrix, bool repeat, bool smooth) {
    // Without a bitmap the previous fill must not linger, so the shapes that follow stay unfilled.
    if (!bitmap) return endFill();
    Fill& f = startFill(FillKind::Bitmap, matrix);
    f.bitmap = bitmap;
    f.repeat = repeat;
    f.smooth = smooth;
}

void Graphics::beginShaderFill(const rt::Ref<Shader>& shader, const Matrix* matrix) {
    if (!shader) return endFill();
    Fill& f = startFill(FillKind::Shader, matrix);
    f.shader = shader;
    f.layoutVersion = shader->layoutVersion();
    // Snapshot the values now: the same shader object is refilled for later batches.
    State& s = edit();
    f.params.offset = uint32_t(s.params.size());
    const auto& parameters = shader->parameters();
    for (uint32_t i = 0; i < parameters.size(); ++i) {
        parameters[i]->syncValues();  // a script's list, changed in place, is what is drawn
        // Parameters without values are left out, so each entry carries its index: with values at
        // 0 and 2 but none at 1, two entries are pushed, for 0 and 2.
        if (!parameters[i]->value.empty()) s.params.push_back({i, pushFloats(parameters[i]->value)});
    }
    f.params.count = uint32_t(s.params.size()) - f.params.offset;
    f.inputs.offset = uint32_t(s.inputs.size());
    const auto& inputs = shader->inputs();
    for (uint32_t i = 0; i < inputs.size(); ++i)
        s.inputs.push_back({i, inputs[i]->input, inputs[i]->filter, inputs[i]->wrap});
    f.inputs.count = uint32_t(inputs.size());
}

void Graphics::endFill() {
    closePath();
    edit().fill.reset();
}

// Does not close the open outline, which takes the mode in force when its commands are recorded.
void Graphics::overrideBlendMode(std::optional<BlendMode> mode) { edit().blend = mode; }

void Graphics::drawRect(double x, double y, double width, double height) {
    closePath();
    State& s = edit();
    if (s.fill) {
        const double rect[4] = {x, y, width, height};
        addCommand({CommandKind::Rect, TriangleCulling::NONE, {}, 0, pushFloats(rect), {}, {}});
    }
    if (!s.line) return;
    const double corners[8] = {x, y, x + width, y, x + width, y + height, x, y + height};
    // closePath() has left the path empty, so it can be borrowed to hand the corners to
    // strokePath().
    s.path.assign(std::begin(corners), std::end(corners));
    strokePath(true);
    s.path.clear();
}

void Graphics::moveTo(double x, double y) {
    closePath();
    std::vector<double>& path = edit().path;
    path.insert(path.end(), {x, y});
}

void Graphics::lineTo(double x, double y) {
    std::vector<double>& path = edit().path;
    if (path.empty()) path.insert(path.end(), {0.0, 0.0});  // an outline starts at the origin
    // After moveTo(5, 5), lineTo(5, 5) adds nothing; a repeated point would only give fillPath()
    // flat corners.
    if (path[path.size() - 2] == x && path.back() == y) return;
    path.insert(path.end(), {x, y});
}

namespace {

double cross(const double* p, int32_t a, int32_t b, int32_t c) {
    return (p[2 * b] - p[2 * a]) * (p[2 * c + 1] - p[2 * a + 1]) - (p[2 * b + 1] - p[2 * a + 1]) * (p[2 * c] - p[2 * a]);
}

// Expects a, b, c in the order that makes cross() positive. A point on an edge counts as inside.
bool insideTriangle(const double* p, int32_t a, int32_t b, int32_t c, int32_t q) {
    return cross(p, a, b, q) >= 0 && cross(p, b, c, q) >= 0 && cross(p, c, a, q) >= 0;
}

}  // namespace

void Graphics::closePath(bool closed) {
    // Read through state(), so that closing nothing is neither counted nor copied.
    if (state().path.empty()) return;
    std::vector<double>& path = edit().path;
    // Six values are three points: (0,0), (10,0), (10,10), (0,0) is cut to three corners and
    // closed.
    if (path.size() >= 6 && path[0] == path[path.size() - 2] && path[1] == path.back()) {
        path.resize(path.size() - 2);  // the closing point repeats the first
        closed = true;
    }
    fillPath();
    strokePath(closed);
    path.clear();
}

// Cuts the outline into triangles by ear clipping (simple polygons of either winding).
void Graphics::fillPath() {
    const std::vector<double>& path = state().path;
    const int32_t n = int32_t(path.size() / 2);
    if (!state().fill || n < 3) return;
    const double* p = path.data();
    double area = 0;
    // Shoelace sum, twice the signed area: the square (0,0), (10,0), (10,10), (0,10) gives 200.
    // For a negative sum the order is reversed below, so that convex corners have a positive
    // cross().
    for (int32_t i = 0, j = n - 1; i < n; j = i++) area += p[2 * j] * p[2 * i + 1] - p[2 * i] * p[2 * j + 1];
    pathOrder_.clear();
    for (int32_t i = 0; i < n; ++i) pathOrder_.push_back(area >= 0 ? i : n - 1 - i);  // counter-clockwise in y-up terms
    pathIndices_.clear();
    // Each round removes one corner or breaks off, so n corners give at most n - 2 triangles. The
    // square above yields 3, 0, 1 and then 3, 1, 2.
    for (int32_t guard = 0; pathOrder_.size() > 2 && guard < 2 * n * n; ++guard) {
        const int32_t m = int32_t(pathOrder_.size());
        bool clipped = false;
        for (int32_t i = 0; i < m && !clipped; ++i) {
            const int32_t a = pathOrder_[(i + m - 1) % m], b = pathOrder_[i], c = pathOrder_[(i + 1) % m];
            if (cross(p, a, b, c) <= 0) continue;  // reflex or flat corner
            bool ear = true;
            for (int32_t q : pathOrder_)
                if (q != a && q != b && q != c && insideTriangle(p, a, b, c, q)) ear = false;
            if (!ear) continue;
            pathIndices_.insert(pathIndices_.end(), {a, b, c});
            pathOrder_.erase(pathOrder_.begin() + i);
            clipped = true;
        }
        if (!clipped) {
            // Degenerate corners left: drop the flat ones so the rest can be cut.
            for (int32_t i = 0; i < m && !clipped; ++i)
                if (cross(p, pathOrder_[(i + m - 1) % m], pathOrder_[i], pathOrder_[(i + 1) % m]) == 0)
                    pathOrder_.erase(pathOrder_.begin() + i), clipped = true;
            // Neither an ear nor a flat corner is left; the triangles cut so far are still drawn.
            if (!clipped) break;
        }
    }
    // The indices name corners of the unchanged path, so its points are copied once and shared by
    // the triangles.
    if (!pathIndices_.empty()) drawTriangles(path, pathIndices_);
}

void Graphics::drawQuads(std::span<const double> rects, std::span<const int32_t> indices,
                         std::span<const double> transforms) {
    // Tested before anything is pushed, so an ignored call leaves no numbers behind in the
    // buffers.
    if (!state().fill) return;
    addCommand({CommandKind::Quads, TriangleCulling::NONE, {}, 0, pushFloats(rects), pushInts(indices),
                pushFloats(transforms)});
}

void Graphics::drawTintedQuads(std::span<const double> rects, std::span<const double> transforms,
                               std::span<const uint32_t> colors) {
    if (!state().fill || state().fills[*state().fill].kind != FillKind::Bitmap) return;
    // Incomplete groups are dropped: 8 rect values, 12 transform values and 3 colours give min(2,
    // 2, 3) = 2 quads.
    const size_t quads = std::min({rects.size() / 4, transforms.size() / 6, colors.size()});
    const std::span<const int32_t> argb(reinterpret_cast<const int32_t*>(colors.data()), quads);
    addCommand({CommandKind::TintedQuads, TriangleCulling::NONE, {}, 0, pushFloats(rects.first(quads * 4)),
                pushInts(argb), pushFloats(transforms.first(quads * 6))});
}

void Graphics::drawTriangles(std::span<const double> vertices, std::span<const int32_t> indices,
                             std::span<const double> uvtData, TriangleCulling culling) {
    if (!state().fill) return;
    addCommand({CommandKind::Triangles, culling, {}, 0, pushFloats(vertices), pushInts(indices),
                pushFloats(uvtData)});
}

// Needs a current fill, as dereferencing an empty s.fill is undefined. Fill index and blend mode
// are copied into the command, so later changes of either leave it alone.
void Graphics::addCommand(Command command) {
    State& s = edit();
    command.fill = *s.fill;
    command.blend = s.blend;
    s.commands.push_back(command);
}

// Returns an offset, not a pointer, because later pushes may move the buffer. `values` must not
// lie in floats itself, since the insert may reallocate it.
Graphics::Range Graphics::pushFloats(std::span<const double> values) {
    std::vector<double>& floats = edit().floats;
    const Range r{uint32_t(floats.size()), uint32_t(values.size())};
    floats.insert(floats.end(), values.data(), values.data() + values.size());  // one block copy
    return r;
}

Graphics::Range Graphics::pushInts(std::span<const int32_t> values) {
    std::vector<int32_t>& ints = edit().ints;
    const Range r{uint32_t(ints.size()), uint32_t(values.size())};
    ints.insert(ints.end(), values.data(), values.data() + values.size());
    return r;
}

RT_ENUM(TriangleCulling, "openfl.display.TriangleCulling", "NONE", "POSITIVE", "NEGATIVE");

RT_REFLECT(Graphics, "openfl.display.Graphics", rt::Object) {
    r.construct([](rt::Args) { return rt::make<Graphics>(); });
    r.method("clear", &Graphics::clear);
    r.method("beginFill", &Graphics::beginFill, {0, 1.0});
    r.method("beginBitmapFill", &Graphics::beginBitmapFill, {rt::Value(), true, false});
    r.method("beginShaderFill", &Graphics::beginShaderFill, {rt::Value()});
    r.method("overrideBlendMode", &Graphics::overrideBlendMode);
    // Script arrays arrive as vectors, copied into the command buffers.
    r.method("drawQuads", [](Graphics* g, const std::vector<double>& rects, const std::vector<int32_t>& indices,
                             const std::vector<double>& transforms) { g->drawQuads(rects, indices, transforms); });
    r.method("drawTriangles",
             [](Graphics* g, const std::vector<double>& vertices, const std::vector<int32_t>& indices,
                const std::vector<double>& uvtData, TriangleCulling culling) {
                 g->drawTriangles(vertices, indices, uvtData, culling);
             });
    r.method("endFill", &Graphics::endFill);
    r.method("beginGradientFill",
             [](Graphics* g, const rt::Value&, const std::vector<int32_t>& colors, const std::vector<double>& alphas,
                const std::vector<int32_t>& ratios, rt::Ref<MatrixObject> matrix, const rt::Value&,
                const rt::Value& interpolation) {
                 // Script colours arrive signed; the conversion keeps their bits, so -1 becomes
                 // 0xFFFFFFFF.
                 const std::vector<uint32_t> argb(colors.begin(), colors.end());
                 g->beginGradientFill(argb, alphas, ratios, matrix.get(),
                                      interpolation.isString() && interpolation.toString() == "linearRGB");
             },
             {rt::Value(), rt::Value(), rt::Value()});
    r.method("lineStyle",
             [](Graphics* g, const rt::Value& thickness, int32_t color, double alpha) {
                 // Null must stay apart from 0: it stops the outlining, while 0 asks for a
                 // hairline.
                 g->lineStyle(thickness.isNull() ? std::nullopt : std::optional<double>(thickness.toFloat()),
                              uint32_t(color), alpha);
             },
             {rt::Value(), 0, 1.0});
    r.method("curveTo", &Graphics::curveTo);
    r.method("drawCircle", &Graphics::drawCircle);
    r.method("drawEllipse", &Graphics::drawEllipse);
    r.method("drawRoundRect", &Graphics::drawRoundRect, {std::numeric_limits<double>::quiet_NaN()});
    r.method("drawRoundRectComplex", &Graphics::drawRoundRectComplex);
    r.method("drawRect", &Graphics::drawRect);
    r.method("moveTo", &Graphics::moveTo);
    r.method("lineTo", &Graphics::lineTo);
}

}  // namespace platform
