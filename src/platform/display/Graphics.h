#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/display/BlendMode.h"
#include "platform/display/Shader.h"
#include "platform/geom/Matrix.h"
#include "runtime/Ref.h"
#include "runtime/Reflect.h"
#include "runtime/ScriptChanges.h"

namespace platform {

enum class TriangleCulling : uint8_t {
    NONE,
    POSITIVE,  // drops triangles wound clockwise on screen (y down)
    NEGATIVE,  // drops triangles wound counter-clockwise on screen
};
RT_DECLARE_ENUM(TriangleCulling);

// A recorded list of vector drawing commands, drawn by the Renderer each time the owning
// display object is drawn.
//
// A fill (solid, bitmap or shader) applies to the draw commands that follow it until endFill or
// the next fill; draw commands without a fill are ignored. Commands copy the caller's arrays into
// internal buffers that keep their capacity across clear(), so a Graphics redrawn every frame
// stops allocating once warmed up.
//
// What it has recorded, with its styles and pen, is one state, kept whole and put back by the
// record of scripts' changes (WholeState), whatever route a script's change of it took: a kept
// state is shared until the next change, which copies it then, once.
class Graphics : public rt::Object, public rt::ScriptChanges::WholeState {
    RT_CLASS(Graphics);

public:
    void clear();
    bool empty() const { return state_->commands.empty() && state_->path.empty(); }
    // Records the open outline (fill and line) as it stands; rasterising into a bitmap does this.
    void finishPath() { closePath(); }

    void beginFill(uint32_t rgb, double alpha = 1.0);
    // Samples `bitmap` through the inverse of `matrix` (local position -> bitmap pixels) where no
    // texture coordinates are given.
    void beginBitmapFill(const rt::Ref<BitmapData>& bitmap, const Matrix* matrix = nullptr,
                         bool repeat = true, bool smooth = false);
    // Draws with `shader`, its parameter values and inputs as they are NOW: later changes to the
    // same shader object do not affect the commands recorded under this fill. The fill texture is
    // the shader's `bitmap` input. `matrix` maps local positions to bitmap pixels as for bitmap
    // fills (used where no texture coordinates are given: drawRect, drawTriangles without uvtData).
    void beginShaderFill(const rt::Ref<Shader>& shader, const Matrix* matrix = nullptr);
    // A linear gradient, padded beyond its ends: colours with their alphas (0..1) at ratios
    // (0..255) along the gradient box `matrix` (which places the span -819.2..819.2 of the box's
    // x axis; none means that span in local coordinates). Colours are mixed channel by channel,
    // in straight sRGB or, with `linearRGB`, in linear light. Recorded as a bitmap fill of a
    // 256-texel ramp. Without colours the shapes that follow are not filled.
    void beginGradientFill(std::span<const uint32_t> colors, std::span<const double> alphas,
                           std::span<const int32_t> ratios, const Matrix* matrix = nullptr,
                           bool linearRGB = false);
    void endFill();
    // Outlines the following paths and shapes with a solid line of `thickness` pixels (0 draws a
    // 1-pixel hairline), round joins and caps; an empty thickness (or NaN) stops outlining.
    void lineStyle(std::optional<double> thickness, uint32_t rgb = 0, double alpha = 1.0);
    // The blend mode of the following draw commands in place of the display object's own;
    // empty returns to the display object's mode.
    void overrideBlendMode(std::optional<BlendMode> mode);

    void drawRect(double x, double y, double width, double height);
    // A filled outline: moveTo starts it, lineTo adds corners. It is closed and filled (as
    // triangles) at the next moveTo, fill change or endFill; without a fill it draws nothing.
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    // A quadratic curve from the pen through control point (cx, cy) to (x, y), as line segments.
    void curveTo(double cx, double cy, double x, double y);
    // Closed shapes: each ends the open outline, then is filled and outlined on its own.
    void drawCircle(double x, double y, double radius);
    void drawEllipse(double x, double y, double width, double height);
    // Corners are quarter ellipses of ellipseWidth × ellipseHeight (NaN height: the width).
    void drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                       double ellipseHeight = std::numeric_limits<double>::quiet_NaN());
    // Corners are quarter circles of their own radius.
    void drawRoundRectComplex(double x, double y, double width, double height, double topLeftRadius,
                              double topRightRadius, double bottomLeftRadius, double bottomRightRadius);
    // One quad per group of four `rects` values (x, y, width, height in fill-bitmap pixels), or
    // per entry of `indices` (selecting a rect), placed by the matching group of six `transforms`
    // values (a, b, c, d, tx, ty); without transforms a quad sits at its rect's position.
    // Corners (0,0), (w,0), (w,h), (0,h) are the quad's vertices, in that order.
    void drawQuads(std::span<const double> rects, std::span<const int32_t> indices = {},
                   std::span<const double> transforms = {});
    // Quads of the bitmap fill as drawQuads places them (a rect and a transform each), each quad's
    // texels multiplied by its ARGB colour: red, green and blue scale the colour channels, alpha
    // fades the quad. The GL renderer draws them with a program of its own that reads nothing
    // but a position, a texture coordinate and the colour per vertex. Without a bitmap fill they
    // draw nothing.
    void drawTintedQuads(std::span<const double> rects, std::span<const double> transforms,
                         std::span<const uint32_t> colors);
    // Triangles from x, y vertex pairs; `indices` three per triangle (sequential when empty);
    // `uvtData` u, v (or u, v, t) per vertex in 0..1 across the fill bitmap.
    void drawTriangles(std::span<const double> vertices, std::span<const int32_t> indices = {},
                       std::span<const double> uvtData = {},
                       TriangleCulling culling = TriangleCulling::NONE);

    // ---- Recorded form, read by the renderer ----

    struct Range {
        uint32_t offset = 0, count = 0;
    };
    enum class FillKind : uint8_t { Solid, Bitmap, Shader };
    struct Fill {
        FillKind kind = FillKind::Solid;
        uint32_t argb = 0;              // solid: straight colour with the fill alpha
        rt::Ref<BitmapData> bitmap;     // bitmap fill
        bool repeat = false, smooth = false;
        bool hasMatrix = false;
        Matrix matrix;
        rt::Ref<Shader> shader;         // shader fill
        uint32_t layoutVersion = 0;     // the shader's declarations when snapshotted
        Range params;                   // into paramValues()
        Range inputs;                   // into inputValues()
    };
    // A parameter's values at fill time: its index in the shader's parameters(), its values.
    struct ParamValue {
        uint32_t parameter = 0;
        Range values;  // into floats()
    };
    struct InputValue {
        uint32_t input = 0;  // index in the shader's inputs()
        rt::Ref<BitmapData> bitmap;
        TextureFilter filter = TextureFilter::NEAREST;
        TextureWrap wrap = TextureWrap::CLAMP;
    };
    enum class CommandKind : uint8_t { Rect, Quads, Triangles, TintedQuads };
    struct Command {
        CommandKind kind = CommandKind::Rect;
        TriangleCulling culling = TriangleCulling::NONE;
        std::optional<BlendMode> blend;
        uint32_t fill = 0;  // index in fills()
        Range a;            // rect: x,y,w,h | quads: rects | triangles: vertices (floats)
        Range b;            // quads: indices | tinted quads: colours | triangles: indices (ints)
        Range c;            // quads: transforms | triangles: uvtData (floats)
    };

    const std::vector<Command>& commands() const { return state_->commands; }
    const std::vector<Fill>& fills() const { return state_->fills; }
    const std::vector<ParamValue>& paramValues() const { return state_->params; }
    const std::vector<InputValue>& inputValues() const { return state_->inputs; }
    const std::vector<double>& floats() const { return state_->floats; }
    const std::vector<int32_t>& ints() const { return state_->ints; }

    uint64_t stateChanges() const noexcept override { return changes_; }
    rt::Ref<rt::Object> keepState() const override;
    void putBackState(rt::Object& kept) override;

private:
    // Everything that decides what is drawn and what the next commands draw.
    struct State {
        std::vector<Command> commands;
        std::vector<Fill> fills;
        std::vector<ParamValue> params;
        std::vector<InputValue> inputs;
        std::vector<double> floats;
        std::vector<int32_t> ints;
        std::optional<uint32_t> fill;  // the current fill, if any
        std::vector<double> path;      // the open outline, x, y pairs
        std::optional<BlendMode> blend;
        std::optional<uint32_t> line;  // the fill of the outline colour, while outlining
        double lineWidth = 1;
    };
    class Kept;

    const State& state() const { return *state_; }
    // The state to change, counted as changed: a copy of its own first while a kept state
    // shares it.
    State& edit();
    // The door every change of the state passes before it is made: told to the record of
    // scripts' changes (WholeState::changing), then counted.
    void counted();

    Fill& startFill(FillKind kind, const Matrix* matrix);
    // Fills and outlines the open path; `closed` joins its ends in the outline.
    void closePath(bool closed = false);
    void fillPath();
    void strokePath(bool closed);
    void addJoin(double x, double y, double radius);
    // Replaces the open path by a closed shape's corners.
    void shape(std::span<const double> corners);
    void addArc(double cx, double cy, double rx, double ry, double from, double to);
    Range pushFloats(std::span<const double> values);
    Range pushInts(std::span<const int32_t> values);
    void addCommand(Command command);

    std::shared_ptr<State> state_ = std::make_shared<State>();
    uint64_t changes_ = 0;
    // Scratch of the commands being built.
    std::vector<int32_t> pathIndices_;
    std::vector<int32_t> pathOrder_;
    std::vector<double> shape_;   // corners of the closed shape being built
    std::vector<double> stroke_;  // triangles of the outline being built
};

}  // namespace platform
