#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/display/BlendMode.h"
#include "platform/display/Graphics.h"
#include "platform/display/Shader.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"
#include "runtime/Ref.h"

namespace platform {

// Draws Graphics and bitmaps with OpenGL (2.1 compatibility context, GLSL 1.20). One renderer
// per GL context, created and used while that context is current.
//
// Geometry is transformed to stage pixels on the CPU (y down) and collected into batches; each
// run of draws with the same program, textures, blend mode, clip and uniform values is sent as
// one draw call. Solid and bitmap fills share one internal program, so they batch across
// display objects; each shader fill is its own batch. Tinted quads (Graphics::drawTintedQuads)
// have a program of their own, which reads 20-byte vertices: position, texture coordinate and
// the colour as four bytes; the state's alpha fades that colour, its other channels are unused.
// Small bitmaps drawn through that program share one texture (TexturePack) wherever they sample
// from it what they would from their own, so that draws of different texts and small fills batch.
//
// Vertex attributes: openfl_Position (stage pixels), openfl_TextureCoord, openfl_Alpha (the
// DrawState's alpha multiplier), openfl_ColorMultiplier (r, g, b multipliers, 1) and
// openfl_ColorOffset (0..255 offsets) from the DrawState; a custom attribute takes its values from
// the shader parameter's array (one element per vertex in corner order, counted from the start
// of each drawQuads/drawTriangles/drawRect command). A vertex without a value gets 0 for an
// attribute whose name contains "Offset", 1 otherwise. Uniforms: openfl_Matrix (the pixel
// projection), openfl_HasColorTransform (DrawState colour transform other than alpha-only),
// openfl_TextureSize (size of the fill bitmap).
//
// The frame and draw operations are virtual: a renderer that draws on the CPU (SoftwareRenderer)
// stands in where the window has no GL context.
class Renderer {
public:
    struct DrawState {
        Matrix transform;
        ColorTransform color;
        BlendMode blend = BlendMode::NORMAL;
        const Rectangle* clip = nullptr;  // in stage pixels; null for none
    };

    // Tinted quads drawn and handed to the driver together. A larger batch of them goes in parts,
    // each submitted (glFlush) as soon as its vertices are written, so that the driver (a GPU, or
    // the rasterizer threads of a software renderer) works on the first quads while the rest are
    // still being transformed; the parts draw exactly what one call would.
    static constexpr uint32_t kQuadsPerSubmission = 4096;

    Renderer();
    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Sets the viewport and projection for a width × height stage and clears to `argbClear`.
    virtual void beginFrame(int width, int height, uint32_t argbClear);
    virtual void drawGraphics(const Graphics& graphics, const DrawState& state);
    virtual void drawBitmap(BitmapData& bitmap, const DrawState& state, bool smoothing);
    // Sends the last batch; the frame is then complete in the back buffer.
    virtual void endFrame();

    // Whether this renderer draws into offscreen targets (render-to-texture, filter passes); the
    // CPU renderer does not, so filtered objects draw unfiltered there.
    virtual bool rendersToTargets() const { return true; }

    // Render-to-texture. Until the matching endTarget, draws land in `target`'s texture instead of
    // the frame (or the enclosing target): stage pixel (originX, originY) becomes the target's
    // top-left pixel. The target is cleared to transparent first; its rows run top first, as in
    // every bitmap, so it draws like any other bitmap afterwards. Its CPU pixels are not updated.
    // False, with draws going where they went, when the target is disposed or the context cannot
    // draw into it; then no endTarget follows.
    bool beginTarget(BitmapData& target, int originX, int originY);
    void endTarget();
    // One filter pass into `target`, cleared first: `source` stretched over the whole target as one
    // quad through `shader`, which samples it as `bitmap` or `openfl_Texture`; the shader's other
    // uniforms and inputs take their own parameter values, custom attributes their defaults. False,
    // drawing nothing, when the shader does not build (its error is then traced once) or the
    // target cannot be drawn into.
    bool drawFilterPass(BitmapData& target, BitmapData& source, Shader& shader, bool smooth, BlendMode blend);
    // Transparent offscreen bitmaps for filters, kept from frame to frame: takeTarget hands out the
    // next one at this size (remade only when its size changed), returnTargets gives back the last
    // `count` taken. Callers take and give back in stack order.
    BitmapData& takeTarget(int width, int height);
    void returnTargets(int count);
    // Copies what was drawn into `target` back into its pixels (premultiplied, top row first), so
    // that CPU reads and the software paths see it; the texture is not uploaded again for it.
    void readTarget(BitmapData& target);
    // Makes the bitmap's texture on this context now (uploading its pixels when they changed);
    // false when it cannot be made.
    bool uploadTexture(BitmapData& bitmap);
    // Reads the bitmap's texture back into its pixels, through the renderer that made it; false
    // when that renderer is gone.
    static bool readTexture(BitmapData& bitmap);
    // Largest width or height of a target on this context.
    int maxTargetSize() const;
    // What the current frame or target covers, in stage pixels.
    Rectangle surfaceRect() const;

    // The current frame, top row first (call after endFrame, before the buffer swap).
    virtual rt::Ref<BitmapData> readFrame();
    bool savePng(const std::string& path);

    // The GL renderer made last of those alive, which draws on the running window's context;
    // null when there is none.
    static Renderer* active();

    // Builds the shader's GL program now; false with the shader's lastError() on failure.
    bool compile(Shader& shader);

    int drawCallsLastFrame() const;
    // Texture uploads since this renderer was created.
    uint64_t textureUploads() const;
    // GL programs compiled and linked since this renderer was created; shaders of the same
    // sources share one.
    uint64_t programBuilds() const;

    // Frees a GL object made by the renderer with serial `owner`, at its next frame (its context
    // is current then); nothing when that renderer is gone (its context took the object along).
    static void releaseTexture(uint32_t owner, uint32_t id);
    // A bitmap going away that the texture pack of the renderer of that serial holds.
    static void forgetPacked(uint32_t owner, const BitmapData& bitmap);
    static void releaseProgram(uint32_t owner, uint32_t id);

protected:
    // For renderers that draw on the CPU: no GL objects, nothing compiled or counted.
    struct CpuOnly {};
    explicit Renderer(CpuOnly);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
