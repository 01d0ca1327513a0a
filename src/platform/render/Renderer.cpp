#include "platform/render/Renderer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>

#include "platform/render/BlendState.h"
#include "platform/render/OpenGL.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/TexturePack.h"
#include "platform/render/VertexBatch.h"
#include "runtime/Function.h"
#include "runtime/Log.h"

namespace platform {

namespace {

uint32_t nextSerial = 1;

// Filter targets kept between frames, taken or free.
constexpr size_t kMaxTargets = 12;

// Commands of more quads than this draw from their bitmap's own texture: checking that each quad
// samples the pack as it would the bitmap would cost about as much as the draw call saved.
constexpr uint32_t kMostPackedQuads = 16;

float channel(uint32_t argb, int shift) { return float((argb >> shift) & 0xFF); }

const char* const kTintedVertex = R"(attribute vec4 openfl_Position;
attribute vec2 openfl_TextureCoord;
attribute vec4 openfl_Color;
varying vec2 openfl_TextureCoordv;
varying vec4 openfl_Colorv;
uniform mat4 openfl_Matrix;

void main(void)
{
	openfl_TextureCoordv = openfl_TextureCoord;
	openfl_Colorv = vec4(openfl_Color.rgb * openfl_Color.a, openfl_Color.a);
	gl_Position = openfl_Matrix * openfl_Position;
}
)";

const char* const kTintedFragment = R"(varying vec2 openfl_TextureCoordv;
varying vec4 openfl_Colorv;
uniform sampler2D bitmap;

void main(void)
{
	gl_FragColor = texture2D(bitmap, openfl_TextureCoordv) * openfl_Colorv;
}
)";

// Where a bitmap's texels are in the texture bound for it: texel (x, y) of the bitmap has texture
// coordinates ((originX + x) * invWidth, (originY + y) * invHeight).
struct Texels {
    double originX = 0, originY = 0, invWidth = 1, invHeight = 1;

    // The bitmap's own texture.
    explicit Texels(const BitmapData& bitmap) : invWidth(1.0 / bitmap.width()), invHeight(1.0 / bitmap.height()) {}
    // Its place in the pack.
    Texels(const TexturePack& pack, const TexturePack::Place& place)
        : originX(place.x), originY(place.y), invWidth(1.0 / pack.width()), invHeight(1.0 / pack.height()) {}
};

// The corners (0,0), (w,0), (w,h), (0,h) of a quad's rect x, y, w, h placed by `place`, with
// their texture coordinates.
struct QuadCorners {
    float x[4], y[4], u[4], v[4];

    QuadCorners(const double* r, const Matrix& place, const Texels& texels) {
        const double w = r[2], h = r[3];
        const double invW = texels.invWidth, invH = texels.invHeight;
        const float u0 = float((r[0] + texels.originX) * invW), v0 = float((r[1] + texels.originY) * invH);
        const float u1 = float((r[0] + w + texels.originX) * invW), v1 = float((r[1] + h + texels.originY) * invH);
        x[0] = float(place.tx), y[0] = float(place.ty);
        x[1] = float(place.a * w + place.tx), y[1] = float(place.b * w + place.ty);
        x[2] = float(place.a * w + place.c * h + place.tx), y[2] = float(place.b * w + place.d * h + place.ty);
        x[3] = float(place.c * h + place.tx), y[3] = float(place.d * h + place.ty);
        u[0] = u[3] = u0, u[1] = u[2] = u1;
        v[0] = v[1] = v0, v[2] = v[3] = v1;
    }
};

// Calls emit(rect, place, q) for each quad q of a drawQuads command whose rect index is valid, with
// the matrix placing it: its own (or its rect's position) and then `m`.
template <class Emit>
void forEachQuadPlace(const Graphics& g, const Graphics::Command& cmd, const Matrix& m, Emit&& emit) {
    const double* rects = g.floats().data() + cmd.a.offset;
    const uint32_t rectCount = cmd.a.count / 4;
    const int32_t* indices = g.ints().data() + cmd.b.offset;
    const double* transforms = g.floats().data() + cmd.c.offset;
    const bool hasTransforms = cmd.c.count > 0;
    uint32_t quads = cmd.b.count > 0 ? cmd.b.count : rectCount;
    if (hasTransforms) quads = std::min(quads, cmd.c.count / 6);

    for (uint32_t q = 0; q < quads; ++q) {
        const int64_t index = cmd.b.count > 0 ? indices[q] : int64_t(q);
        if (index < 0 || index >= int64_t(rectCount)) continue;
        const double* r = rects + index * 4;
        Matrix place;
        if (hasTransforms) {
            const double* t = transforms + size_t(q) * 6;
            place = {t[0], t[1], t[2], t[3], t[4], t[5]};
        } else {
            place.translate(r[0], r[1]);
        }
        place.concat(m);
        emit(r, place, q);
    }
}

// Calls emit(corners, q) for each quad q of a drawQuads command as forEachQuadPlace places it.
template <class Emit>
void forEachQuad(const Graphics& g, const Graphics::Command& cmd, const Matrix& m, const Texels& texels, Emit&& emit) {
    forEachQuadPlace(g, cmd, m,
                     [&](const double* r, const Matrix& place, uint32_t q) { emit(QuadCorners(r, place, texels), q); });
}

// Two doubles, or two floats, worked on lane by lane: each lane rounds exactly as the same
// expression on one number does (a NaN may come out with another sign, which draws the same), so
// a point's x and y are computed together.
using DoublePair = double __attribute__((vector_size(16)));
using FloatPair = float __attribute__((vector_size(8)));

// The ARGB colour's bytes in vertex order (red first), its alpha faded by `alpha`.
uint32_t vertexColor(uint32_t argb, float alpha) {
    uint32_t a = argb >> 24;
    if (alpha != 1.0f) a = uint32_t(std::lround(std::clamp(float(a) * alpha, 0.0f, 255.0f)));
    return a << 24 | (argb & 0xFF) << 16 | (argb & 0xFF00) | ((argb >> 16) & 0xFF);
}

// A multiplier as a whole byte (k / 255 exactly), or -1.
int wholeByte(double multiplier) {
    if (!(multiplier >= 0 && multiplier <= 1)) return -1;
    const int k = int(multiplier * 255 + 0.5);
    return k / 255.0 == multiplier ? k : -1;
}

// The colour (ARGB) with which the tinted program draws a bitmap to the bytes the internal program
// writes for it under `ct`: no offsets, and whole-byte multipliers with a full alpha or no tint,
// so that each channel is the texel times one whole byte, which rounds alike whatever order a
// program multiplies in. None otherwise.
std::optional<uint32_t> plainTint(const ColorTransform& ct) {
    if (ct.redOffset != 0 || ct.greenOffset != 0 || ct.blueOffset != 0 || ct.alphaOffset != 0) return std::nullopt;
    const int r = wholeByte(ct.redMultiplier), g = wholeByte(ct.greenMultiplier), b = wholeByte(ct.blueMultiplier);
    const int a = wholeByte(ct.alphaMultiplier);
    if ((r | g | b | a) < 0 || (a != 255 && (r & g & b) != 255)) return std::nullopt;
    return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

}  // namespace

struct Renderer::Impl {
    // What makes draws share one draw call.
    struct Key {
        const ShaderProgram* program = nullptr;
        const Graphics* graphics = nullptr;  // shader fills only: whose snapshot
        uint32_t fill = 0;
        const BitmapData* texture = nullptr;  // none when `packed`
        bool packed = false;                  // the texture is the pack
        TextureFilter filter = TextureFilter::NEAREST;
        TextureWrap wrap = TextureWrap::CLAMP;
        BlendMode blend = BlendMode::NORMAL;
        bool clipped = false;
        Rectangle clip;
        bool hasColorTransform = false;

        bool operator==(const Key&) const = default;
    };

    // How one command of a Graphics is drawn, worked out before any command of it is drawn, and
    // where on the surface it may land.
    struct Plan {
        enum class Way : uint8_t { Clear, Tinted, Plain, Batched };
        const Graphics::Command* cmd = nullptr;
        Way way = Way::Batched;
        Key key;  // the batch it joins (none for a clear)
        BitmapData* texture = nullptr;
        Shader* shader = nullptr;
        uint32_t tint = 0;  // Plain: the quads' colour
        const TexturePack::Place* packed = nullptr;  // Tinted and Plain: the bitmap's place in the pack
        // Batched: the per-command attribute values; Clear: `offset` is the colour (0..255).
        float alpha = 1, multiplier[4] = {}, offset[4] = {};
        // The columns and rows of stage pixels, first to last, holding every pixel the command
        // can write; unknown when not placed, as for triangles and commands of many quads.
        bool placed = false;
        int32_t left = 0, top = 0, right = 0, bottom = 0;
        bool drawn = false;

        bool overlaps(const Plan& o) const {
            return left <= o.right && o.left <= right && top <= o.bottom && o.top <= bottom;
        }
    };
    std::vector<Plan> plans;  // the commands of the Graphics being drawn
    std::vector<uint32_t> passedOver;

    static std::vector<Impl*>& live() {
        static std::vector<Impl*> renderers;
        return renderers;
    }
    static Impl* find(uint32_t serial) {
        for (Impl* r : live())
            if (r->serial == serial) return r;
        return nullptr;
    }

    Renderer* owner = nullptr;
    uint32_t serial = nextSerial++;
    std::vector<uint32_t> deadTextures, deadPrograms;
    rt::Ref<GraphicsShader> internal = rt::make<GraphicsShader>();
    // Tinted quads: the texel times the vertex colour, premultiplied per vertex.
    rt::Ref<Shader> tinted = rt::make<Shader>(kTintedFragment, kTintedVertex);
    rt::Ref<BitmapData> white = rt::make<BitmapData>(1, 1, true, 0xFFFFFFFF);
    TexturePack pack{serial};
    bool packRead = false;  // by a draw call of this frame, so that writing to it would wait for that draw
    GLuint vbo = 0, ibo = 0;
    GLsizeiptr vboBytes = 0;  // the vertex buffer's storage
    // Indices of quads in order (0 1 2 2 3 0, 4 5 6 6 7 4, ...), for this many quads.
    GLuint quadIbo = 0;
    uint32_t quadIboQuads = 0;
    int frameWidth = 0, frameHeight = 0;
    float projection[16] = {};

    // Where draws land: the frame (framebuffer 0, whose rows GL keeps bottom-up) or a target's
    // texture; stage pixel (originX, originY) is the surface's top-left pixel.
    struct Surface {
        uint32_t framebuffer = 0;
        int width = 0, height = 0;
        int originX = 0, originY = 0;
    };
    Surface surface;
    std::vector<Surface> enclosing;
    std::vector<std::pair<uint32_t, uint32_t>> framebuffers;  // texture id, its framebuffer
    std::vector<rt::Ref<BitmapData>> targets;
    size_t targetsTaken = 0;
    int maxTarget = 0;

    VertexBatch batch;
    Key key;
    bool open = false;
    rt::Ref<BitmapData> textureRef;  // keeps the batch's objects alive until it is drawn
    rt::Ref<Shader> shaderRef;

    int drawCalls = 0, drawCallsLastFrame = 0;
    uint64_t uploads = 0;
    uint32_t enabledAttributes = 0;  // bit per generic attribute location
    std::optional<BlendMode> appliedBlend;

    ShaderProgram* program(Shader& shader);
    // A program built here from the same sources, which every such shader shares; null if none.
    std::shared_ptr<ShaderProgram> sharedProgram(const Shader& shader);
    std::vector<std::weak_ptr<ShaderProgram>> built;
    uint64_t programBuilds = 0;
    void bindTexture(BitmapData& bitmap, int unit, TextureFilter filter, TextureWrap wrap);
    void freeDead();
    void applySurface();
    uint32_t framebufferFor(BitmapData& target);

    // Starts a new batch unless `next` matches the open one; `texture` is null for the pack.
    void use(const Key& next, BitmapData* texture, Shader* shader);
    void flush();
    // The scissor box of a clip in stage pixels; none without one.
    void applyClip(const Rectangle* clip);
    // Copies the batch's vertices to the start of the vertex buffer. The buffer keeps its storage
    // and only grows: storage made again for each batch of another size would be allocated (and,
    // when large, faulted in page by page) on every draw call.
    void uploadVertices();
    // Binds the batch's indices: the shared quad indices when it is quads in order, else its own.
    void bindIndices();

    // Whether two batches draw alike: the same state, and shader fills of one Graphics whose
    // uniforms and extra textures have the same values.
    bool sameBatch(const Key& a, const Key& b) const;
    // Works out how the command is drawn; false when it draws nothing.
    bool planCommand(const Graphics& g, const Graphics::Command& cmd, const DrawState& state, Plan& plan);
    // Sets the plan's box from the command's corners, when it has few enough of them and its
    // program draws them where they are.
    void placePlan(const Graphics& g, const Graphics::Command& cmd, const Matrix& m, Plan& plan) const;
    void drawPlan(const Graphics& g, const Plan& plan, const DrawState& state);
    // Draws the planned commands in order, except that a command that would join the batch of
    // the one just drawn is drawn next when no pixel of the commands it passes over is one of its
    // own: the pixels come out as in order, in fewer draw calls.
    void drawPlans(const Graphics& g, const DrawState& state);
    // Whether an opaque solid rectangle covers all of the surface, so that a clear to its colour
    // (`rgba`, 0..255) writes what drawing it would.
    bool clearsSurface(const Graphics::Fill& fill, const double* rect, const DrawState& state, BlendMode blend,
                       float (&rgba)[4]) const;
    void emitRect(const Graphics::Fill& fill, const double* r, const Matrix& m, const BitmapData& tex);
    void emitQuads(const Graphics& g, const Graphics::Command& cmd, const Matrix& m, const BitmapData& tex);
    void emitTriangles(const Graphics& g, const Graphics::Command& cmd, const Graphics::Fill& fill,
                       const Matrix& m, const BitmapData& tex);
    // The key of the tinted program's batch for a bitmap fill's quads; false when that program
    // cannot be built.
    bool tintedKey(const Graphics::Fill& fill, const Graphics::Command& cmd, const DrawState& state, Key& next);
    // Tinted quads through the tinted program's batch `tintedBatch` (see tintedKey); the state's
    // alpha fades their colours.
    void drawTintedQuads(const Graphics& g, const Graphics::Command& cmd, const DrawState& state,
                         const Key& tintedBatch, const TexturePack::Place* packed);
    // Quads of a bitmap fill under a plain tint (`argb`, see plainTint) through the tinted
    // program's batch `tintedBatch`, as emitQuads places them.
    void drawPlainQuads(const Graphics& g, const Graphics::Command& cmd, const DrawState& state, const Key& tintedBatch,
                        uint32_t argb, const TexturePack::Place* packed);
    // Draws the open batch and hands it to the driver, then opens an empty one with the same key.
    void submitPart();
    // The bitmap's place in the pack for a draw of it through the tinted program whose quads all
    // sample there what they would from its own texture (`placesKeepTexels(smooth)`), null when
    // it has none or they would not. The key then draws from the pack.
    template <class KeepTexels>
    const TexturePack::Place* packFor(BitmapData& bitmap, bool repeat, KeepTexels&& placesKeepTexels, Key& key);
    // A bitmap as one white quad of the tinted program into the open batch.
    void emitWhiteQuad(const BitmapData& bitmap, const Matrix& m, const TexturePack::Place* packed);
};

ShaderProgram* Renderer::Impl::program(Shader& shader) {
    if (shader.program_ && shader.program_->owner() == serial && shader.programVersion_ == shader.layoutVersion())
        return shader.program_.get();
    if (shader.failedVersion_ == shader.layoutVersion()) return nullptr;
    shader.program_.reset();
    shader.program_ = sharedProgram(shader);
    if (!shader.program_) {
        std::string error;
        shader.program_ = ShaderProgram::build(shader, serial, error);
        glUseProgram(0);  // building binds the new program; the batch state binds its own
        if (!shader.program_) {
            shader.lastError_ = error.empty() ? "shader build failed" : error;
            shader.failedVersion_ = shader.layoutVersion();
            shader.programFailed(std::string(shader.lastError_));  // a copy: the handler may change the sources
            return nullptr;
        }
        ++programBuilds;
        built.push_back(shader.program_);
    }
    shader.programVersion_ = shader.layoutVersion();
    shader.lastError_.clear();
    return shader.program_.get();
}

std::shared_ptr<ShaderProgram> Renderer::Impl::sharedProgram(const Shader& shader) {
    std::erase_if(built, [](const std::weak_ptr<ShaderProgram>& p) { return p.expired(); });
    for (const auto& weak : built)
        if (auto program = weak.lock(); program->builtFrom(shader)) return program;
    return nullptr;
}

void Renderer::Impl::bindTexture(BitmapData& bitmap, int unit, TextureFilter filter, TextureWrap wrap) {
    BitmapData::Texture& t = bitmap.texture_;
    // Pixels held by another renderer's texture come back before this one makes its own.
    if (bitmap.gpuOnly_ && (t.owner != serial || t.id == 0)) bitmap.restorePixels();
    if (t.owner != serial || t.id == 0) {
        Renderer::releaseTexture(t.owner, t.id);
        t = {};
        glGenTextures(1, &t.id);
        t.owner = serial;
    }
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, t.id);
    if (t.version != bitmap.version()) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, bitmap.width(), bitmap.height(), 0, GL_BGRA,
                     GL_UNSIGNED_INT_8_8_8_8_REV, bitmap.data());
        t.version = bitmap.version();
        ++uploads;
    }
    // One texel reads the same under every filter and wrap. A 1×1 texture (a solid fill's white,
    // a one-pixel bitmap scaled up) takes the smoothed, clamped bitmaps' state, so that the driver
    // builds one draw variant for its draws and theirs.
    if (bitmap.width() == 1 && bitmap.height() == 1) filter = TextureFilter::LINEAR, wrap = TextureWrap::CLAMP;
    const GLint f = filter == TextureFilter::LINEAR ? GL_LINEAR : GL_NEAREST;
    if (t.minFilter != f) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
        t.minFilter = f;
    }
    const GLint w = wrap == TextureWrap::REPEAT ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    if (t.wrap != w) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
        t.wrap = w;
    }
}

void Renderer::Impl::freeDead() {
    for (uint32_t id : deadTextures)
        std::erase_if(framebuffers, [id](const std::pair<uint32_t, uint32_t>& entry) {
            if (entry.first == id) glDeleteFramebuffers(1, &entry.second);
            return entry.first == id;
        });
    if (!deadTextures.empty()) glDeleteTextures(GLsizei(deadTextures.size()), deadTextures.data());
    for (uint32_t id : deadPrograms) glDeleteProgram(id);
    deadTextures.clear();
    deadPrograms.clear();
}

void Renderer::Impl::applySurface() {
    glBindFramebuffer(GL_FRAMEBUFFER, surface.framebuffer);
    glViewport(0, 0, surface.width, surface.height);
    const float w = float(surface.width), h = float(surface.height);
    // A target's rows run top-down like bitmap rows, so its y axis is not flipped.
    const float flip = surface.framebuffer ? 1.0f : -1.0f;
    std::fill_n(projection, 16, 0.0f);
    projection[0] = 2.0f / w;
    projection[5] = flip * 2.0f / h;
    projection[10] = 1.0f;
    projection[12] = -2.0f * float(surface.originX) / w - 1.0f;
    projection[13] = -flip * (2.0f * float(surface.originY) / h + 1.0f);
    projection[15] = 1.0f;
}

uint32_t Renderer::Impl::framebufferFor(BitmapData& target) {
    bindTexture(target, 0, TextureFilter::NEAREST, TextureWrap::CLAMP);  // makes the texture's storage
    const uint32_t texture = target.texture_.id;
    for (const auto& [id, framebuffer] : framebuffers)
        if (id == texture) return framebuffer;
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, surface.framebuffer);
    if (!complete) {
        glDeleteFramebuffers(1, &framebuffer);
        return 0;
    }
    framebuffers.emplace_back(texture, framebuffer);
    return framebuffer;
}

void Renderer::Impl::use(const Key& next, BitmapData* texture, Shader* shader) {
    if (open && sameBatch(key, next)) return;
    flush();
    key = next;
    textureRef = texture;
    shaderRef = shader;
    batch.start(*next.program);
    open = true;
}

void Renderer::Impl::applyClip(const Rectangle* clip) {
    if (!clip) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    const long left = std::lround(clip->x) - surface.originX;
    const long right = std::lround(clip->right()) - surface.originX;
    const long top = std::lround(clip->y) - surface.originY;
    const long bottom = std::lround(clip->bottom()) - surface.originY;
    glScissor(GLint(left), GLint(surface.framebuffer ? top : surface.height - bottom),
              GLsizei(std::max(0L, right - left)), GLsizei(std::max(0L, bottom - top)));
}

void Renderer::Impl::flush() {
    if (!open) return;
    open = false;
    if (batch.empty()) return;
    const ShaderProgram& p = *key.program;
    glUseProgram(p.id());
    if (p.matrixLocation() >= 0) glUniformMatrix4fv(p.matrixLocation(), 1, GL_FALSE, projection);
    if (p.hasColorTransformLocation() >= 0) glUniform1i(p.hasColorTransformLocation(), key.hasColorTransform);
    if (p.textureSizeLocation() >= 0 && textureRef)
        glUniform2f(p.textureSizeLocation(), float(textureRef->width()), float(textureRef->height()));

    // Custom uniforms and extra samplers come from the fill's snapshot; unset uniforms are zero.
    const Graphics* g = key.graphics;
    const Graphics::Fill* fill = g ? &g->fills()[key.fill] : nullptr;
    // Without a fill (a filter pass) they come from the shader's own parameters and inputs.
    for (const auto& u : p.uniforms()) {
        ShaderParameter& parameter = *shaderRef->parameters()[u.parameter];
        if (!fill) parameter.syncValues();
        const double* values = fill ? nullptr : parameter.value.data();
        uint32_t count = fill ? 0 : uint32_t(parameter.value.size());
        for (uint32_t i = 0; fill && i < fill->params.count; ++i) {
            const auto& pv = g->paramValues()[fill->params.offset + i];
            if (pv.parameter == u.parameter) values = g->floats().data() + pv.values.offset, count = pv.values.count;
        }
        ShaderProgram::upload(u, parameter, values, count);
    }
    for (const auto& s : p.samplers()) {
        if (s.unit == 0) continue;
        BitmapData* bitmap = white.get();
        TextureFilter filter = TextureFilter::NEAREST;
        TextureWrap wrap = TextureWrap::CLAMP;
        if (!fill) {
            const ShaderInput& in = *shaderRef->inputs()[s.input];
            if (in.input && !in.input->disposed() && in.input->width() > 0) bitmap = in.input.get();
            filter = in.filter, wrap = in.wrap;
        }
        for (uint32_t i = 0; fill && i < fill->inputs.count; ++i) {
            const auto& in = g->inputValues()[fill->inputs.offset + i];
            if (in.input != s.input) continue;
            if (in.bitmap && !in.bitmap->disposed()) bitmap = in.bitmap.get();
            filter = in.filter, wrap = in.wrap;
        }
        bindTexture(*bitmap, s.unit, filter, wrap);
    }
    if (key.packed) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, pack.texture());
        packRead = true;
    } else {
        bindTexture(*textureRef, 0, key.filter, key.wrap);
    }

    if (appliedBlend != key.blend) applyBlendMode(key.blend), appliedBlend = key.blend;
    applyClip(key.clipped ? &key.clip : nullptr);

    uploadVertices();
    bindIndices();
    uint32_t enabled = 0;
    const GLsizei stride = GLsizei(batch.stride() * sizeof(float));
    for (const VertexBatch::Slot& slot : batch.slots()) {
        const GLuint location = GLuint(slot.attribute->location);
        if (!slot.inVertex) {
            // A value shared by every vertex is the attribute's constant while its array is off.
            glDisableVertexAttribArray(location);
            glVertexAttrib4fv(location, slot.value);
            continue;
        }
        glEnableVertexAttribArray(location);
        const void* offset = reinterpret_cast<const void*>(uintptr_t(slot.offset) * sizeof(float));
        if (slot.attribute->source == ShaderProgram::Source::Color)
            glVertexAttribPointer(location, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, offset);
        else
            glVertexAttribPointer(location, slot.attribute->components, GL_FLOAT, GL_FALSE, stride, offset);
        enabled |= 1u << location;
    }
    for (uint32_t stale = enabledAttributes & ~enabled; stale; stale &= stale - 1)
        glDisableVertexAttribArray(GLuint(std::countr_zero(stale)));
    enabledAttributes = enabled;

    glDrawElements(GL_TRIANGLES, GLsizei(batch.indexCount()), GL_UNSIGNED_INT, nullptr);
    ++drawCalls;
}

bool Renderer::Impl::clearsSurface(const Graphics::Fill& fill, const double* rect, const DrawState& state,
                                   BlendMode blend, float (&rgba)[4]) const {
    const Matrix& m = state.transform;
    if (blend != BlendMode::NORMAL || m.b != 0 || m.c != 0) return false;
    const auto covers = [](double scale, double translation, double start, double extent, int from, int size) {
        const double a = scale * start + translation, b = scale * (start + extent) + translation;
        return std::min(a, b) <= from && std::max(a, b) >= from + size;
    };
    if (!covers(m.a, m.tx, rect[0], rect[2], surface.originX, surface.width) ||
        !covers(m.d, m.ty, rect[1], rect[3], surface.originY, surface.height))
        return false;
    // The colour as the internal program would write it: whole channel values and full alpha
    // come out of the 8-bit surface exactly as a clear to them.
    const ColorTransform& ct = state.color;
    rgba[0] = std::clamp(channel(fill.argb, 16) * float(ct.redMultiplier) + float(ct.redOffset), 0.0f, 255.0f);
    rgba[1] = std::clamp(channel(fill.argb, 8) * float(ct.greenMultiplier) + float(ct.greenOffset), 0.0f, 255.0f);
    rgba[2] = std::clamp(channel(fill.argb, 0) * float(ct.blueMultiplier) + float(ct.blueOffset), 0.0f, 255.0f);
    rgba[3] = std::clamp(channel(fill.argb, 24) * float(ct.alphaMultiplier) + float(ct.alphaOffset), 0.0f, 255.0f);
    return rgba[3] == 255.0f && std::none_of(rgba, rgba + 3, [](float c) { return c != std::floor(c); });
}

void Renderer::Impl::uploadVertices() {
    const auto& vertices = batch.vertices();
    const GLsizeiptr bytes = GLsizeiptr(vertices.size() * sizeof(float));
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    if (bytes > vboBytes) {
        vboBytes = std::max(bytes, 2 * vboBytes);
        glBufferData(GL_ARRAY_BUFFER, vboBytes, nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices.data());
}

void Renderer::Impl::bindIndices() {
    const auto& indices = batch.indices();
    if (!batch.quadsInOrder()) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                     GL_STREAM_DRAW);
        return;
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo);
    const uint32_t quads = batch.indexCount() / 6;
    if (quads <= quadIboQuads) return;
    quadIboQuads = std::max(quads, quadIboQuads * 2);
    std::vector<uint32_t> all;
    all.reserve(size_t(quadIboQuads) * 6);
    for (uint32_t first = 0; first < quadIboQuads * 4; first += 4)
        all.insert(all.end(), {first, first + 1, first + 2, first + 2, first + 3, first});
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(all.size() * sizeof(uint32_t)), all.data(), GL_STATIC_DRAW);
}

bool Renderer::Impl::planCommand(const Graphics& g, const Graphics::Command& cmd, const DrawState& state,
                                 Plan& plan) {
    plan.cmd = &cmd;
    const Graphics::Fill& fill = g.fills()[cmd.fill];
    if (cmd.kind == Graphics::CommandKind::TintedQuads) {
        if (fill.bitmap->disposed() || fill.bitmap->width() == 0 || !tintedKey(fill, cmd, state, plan.key)) return false;
        plan.way = Plan::Way::Tinted;
        plan.packed = packFor(*fill.bitmap, fill.repeat, [&](bool smooth) {
            const double* floats = g.floats().data();
            const Matrix& m = state.transform;
            if (cmd.b.count > kMostPackedQuads) return false;
            for (uint32_t q = 0; q < cmd.b.count; ++q) {
                const double* t = floats + cmd.c.offset + size_t(q) * 6;
                Matrix place{t[0], t[1], t[2], t[3], t[4], t[5]};
                place.concat(m);
                if (!TexturePack::keepsTexels(place, floats + cmd.a.offset + size_t(q) * 4, fill.bitmap->width(),
                                              fill.bitmap->height(), smooth))
                    return false;
            }
            return true;
        }, plan.key);
        placePlan(g, cmd, state.transform, plan);
        return true;
    }
    if (fill.kind == Graphics::FillKind::Solid && cmd.kind == Graphics::CommandKind::Rect &&
        clearsSurface(fill, g.floats().data() + cmd.a.offset, state, cmd.blend.value_or(state.blend), plan.offset)) {
        plan.way = Plan::Way::Clear;
        return true;
    }
    const ColorTransform& ct = state.color;
    Key& next = plan.key;
    next.blend = cmd.blend.value_or(state.blend);
    next.clipped = state.clip != nullptr;
    if (state.clip) next.clip = *state.clip;

    BitmapData* texture = white.get();
    Shader* shader = internal.get();
    float& alpha = plan.alpha;
    float (&multiplier)[4] = plan.multiplier;
    float (&offset)[4] = plan.offset;
    alpha = float(ct.alphaMultiplier);
    multiplier[0] = float(ct.redMultiplier), multiplier[1] = float(ct.greenMultiplier);
    multiplier[2] = float(ct.blueMultiplier), multiplier[3] = 1.0f;
    offset[0] = float(ct.redOffset), offset[1] = float(ct.greenOffset);
    offset[2] = float(ct.blueOffset), offset[3] = float(ct.alphaOffset);
    next.hasColorTransform = true;  // the internal program always takes the colour per vertex

    switch (fill.kind) {
    case Graphics::FillKind::Solid: {
        // The white texel becomes the fill colour, colour-transformed on the CPU.
        const float a = channel(fill.argb, 24);
        offset[0] = std::clamp(channel(fill.argb, 16) * multiplier[0] + offset[0], 0.0f, 255.0f);
        offset[1] = std::clamp(channel(fill.argb, 8) * multiplier[1] + offset[1], 0.0f, 255.0f);
        offset[2] = std::clamp(channel(fill.argb, 0) * multiplier[2] + offset[2], 0.0f, 255.0f);
        offset[3] = std::clamp(a * alpha + offset[3], 0.0f, 255.0f);
        std::fill_n(multiplier, 4, 0.0f);
        alpha = 1.0f;
        break;
    }
    case Graphics::FillKind::Bitmap:
        if (fill.bitmap->disposed() || fill.bitmap->width() == 0) return false;
        // Glyphs of a text in its colour, for one, need no program of their own.
        if (cmd.kind == Graphics::CommandKind::Quads)
            if (const auto tint = plainTint(ct))
                if (Key plainKey; tintedKey(fill, cmd, state, plainKey)) {
                    next = plainKey;
                    plan.way = Plan::Way::Plain;
                    plan.tint = *tint;
                    plan.packed = packFor(*fill.bitmap, fill.repeat, [&](bool smooth) {
                        bool keeps = (cmd.b.count > 0 ? cmd.b.count : cmd.a.count / 4) <= kMostPackedQuads;
                        forEachQuadPlace(g, cmd, state.transform, [&](const double* r, const Matrix& place, uint32_t) {
                            keeps = keeps && TexturePack::keepsTexels(place, r, fill.bitmap->width(),
                                                                      fill.bitmap->height(), smooth);
                        });
                        return keeps;
                    }, next);
                    placePlan(g, cmd, state.transform, plan);
                    return true;
                }
        texture = fill.bitmap.get();
        next.filter = fill.smooth ? TextureFilter::LINEAR : TextureFilter::NEAREST;
        next.wrap = fill.repeat ? TextureWrap::REPEAT : TextureWrap::CLAMP;
        break;
    case Graphics::FillKind::Shader: {
        shader = fill.shader.get();
        if (fill.layoutVersion != shader->layoutVersion()) return false;  // declarations changed since
        next.graphics = &g;
        next.fill = cmd.fill;
        next.hasColorTransform = !ct.isAlphaOnly();
        for (uint32_t i = 0; i < fill.inputs.count; ++i) {
            const auto& in = g.inputValues()[fill.inputs.offset + i];
            if (shader->inputs()[in.input]->name() != "bitmap") continue;
            if (in.bitmap && !in.bitmap->disposed() && in.bitmap->width() > 0) texture = in.bitmap.get();
            next.filter = in.filter, next.wrap = in.wrap;
        }
        break;
    }
    }
    next.program = program(*shader);
    if (!next.program) return false;
    next.texture = texture;
    plan.way = Plan::Way::Batched;
    plan.texture = texture;
    plan.shader = shader;
    placePlan(g, cmd, state.transform, plan);
    return true;
}

void Renderer::Impl::placePlan(const Graphics& g, const Graphics::Command& cmd, const Matrix& m, Plan& plan) const {
    // A vertex shader of a script's own may put the vertices anywhere.
    if (!plan.key.program->placesVerticesAsGiven()) return;
    // Commands of more quads than this are left unplaced: finding their box would cost about
    // as much as drawing them.
    constexpr uint32_t kMostPlacedQuads = 16;
    // A pixel is written when its centre is inside a triangle (or on its edge), so within the
    // box of the corners. The box is widened by a margin that covers the rounding of the corners
    // on their way to the rasteriser, at the coordinates that are placed at all.
    constexpr double kMargin = 0.125, kFarthest = 1 << 16;
    double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    const auto take = [&](double x, double y) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
    };
    const double* floats = g.floats().data();
    switch (cmd.kind) {
    case Graphics::CommandKind::Rect: {
        const double* r = floats + cmd.a.offset;
        const double xs[4] = {r[0], r[0] + r[2], r[0] + r[2], r[0]}, ys[4] = {r[1], r[1], r[1] + r[3], r[1] + r[3]};
        for (int i = 0; i < 4; ++i) take(m.transformX(xs[i], ys[i]), m.transformY(xs[i], ys[i]));
        break;
    }
    case Graphics::CommandKind::Quads: {
        if ((cmd.b.count > 0 ? cmd.b.count : cmd.a.count / 4) > kMostPlacedQuads) return;
        const Graphics::Fill& fill = g.fills()[cmd.fill];
        const BitmapData& tex = fill.bitmap && fill.bitmap->width() > 0 ? *fill.bitmap : *white;
        forEachQuad(g, cmd, m, Texels(tex), [&](const QuadCorners& c, uint32_t) {
            for (int k = 0; k < 4; ++k) take(c.x[k], c.y[k]);
        });
        break;
    }
    case Graphics::CommandKind::TintedQuads: {
        if (cmd.b.count > kMostPlacedQuads) return;
        for (uint32_t q = 0; q < cmd.b.count; ++q) {
            const double* t = floats + cmd.c.offset + size_t(q) * 6;
            const double* r = floats + cmd.a.offset + size_t(q) * 4;
            const double xs[4] = {0, r[2], r[2], 0}, ys[4] = {0, 0, r[3], r[3]};
            for (int i = 0; i < 4; ++i) {
                const double x = t[0] * xs[i] + t[2] * ys[i] + t[4], y = t[1] * xs[i] + t[3] * ys[i] + t[5];
                take(m.transformX(x, y), m.transformY(x, y));
            }
        }
        break;
    }
    case Graphics::CommandKind::Triangles: return;
    }
    // No corner, not a number, or too far out for a float to hold the corners to a pixel: left
    // unplaced.
    if (!(left <= right && top <= bottom && left >= -kFarthest && right <= kFarthest && top >= -kFarthest &&
          bottom <= kFarthest))
        return;
    // Pixel k has its centre at k + 0.5.
    plan.placed = true;
    plan.left = int32_t(std::ceil(left - 0.5 - kMargin)), plan.right = int32_t(std::floor(right - 0.5 + kMargin));
    plan.top = int32_t(std::ceil(top - 0.5 - kMargin)), plan.bottom = int32_t(std::floor(bottom - 0.5 + kMargin));
}

void Renderer::Impl::drawPlan(const Graphics& g, const Plan& plan, const DrawState& state) {
    const Graphics::Command& cmd = *plan.cmd;
    switch (plan.way) {
    case Plan::Way::Clear:
        flush();
        // A clip limits the clear as it would limit the rectangle.
        applyClip(state.clip);
        glClearColor(plan.offset[0] / 255.0f, plan.offset[1] / 255.0f, plan.offset[2] / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        return;
    case Plan::Way::Tinted: return drawTintedQuads(g, cmd, state, plan.key, plan.packed);
    case Plan::Way::Plain: return drawPlainQuads(g, cmd, state, plan.key, plan.tint, plan.packed);
    case Plan::Way::Batched: break;
    }
    const Graphics::Fill& fill = g.fills()[cmd.fill];
    BitmapData& texture = *plan.texture;
    use(plan.key, &texture, plan.shader);
    const bool custom = fill.kind == Graphics::FillKind::Shader;
    batch.setCommand(plan.alpha, plan.multiplier, plan.offset, custom ? &g : nullptr, custom ? &fill : nullptr);

    switch (cmd.kind) {
    case Graphics::CommandKind::Rect: emitRect(fill, g.floats().data() + cmd.a.offset, state.transform, texture); break;
    case Graphics::CommandKind::Quads: emitQuads(g, cmd, state.transform, texture); break;
    case Graphics::CommandKind::Triangles: emitTriangles(g, cmd, fill, state.transform, texture); break;
    case Graphics::CommandKind::TintedQuads: break;  // drawn through their own program above
    }
}

void Renderer::Impl::drawPlans(const Graphics& g, const DrawState& state) {
    // How far ahead a batch looks for commands to take, and over how many commands it passes:
    // enough for the sprites of a few kinds drawn in turn, few enough that looking costs little.
    constexpr uint32_t kLookedAt = 48, kMostPassedOver = 24;
    const size_t count = plans.size();
    for (size_t first = 0; first < count; ++first) {
        if (plans[first].drawn) continue;
        const Plan& lead = plans[first];
        drawPlan(g, lead, state);
        if (lead.way == Plan::Way::Clear) continue;
        passedOver.clear();
        uint32_t looked = 0;
        for (size_t next = first + 1; next < count && looked < kLookedAt; ++next) {
            if (plans[next].drawn) continue;
            ++looked;
            const Plan& candidate = plans[next];
            const auto free = [&] {
                return passedOver.empty() ||
                       (candidate.placed && std::none_of(passedOver.begin(), passedOver.end(), [&](uint32_t k) {
                            return plans[k].overlaps(candidate);
                        }));
            };
            if (candidate.way != Plan::Way::Clear && sameBatch(lead.key, candidate.key) && free()) {
                drawPlan(g, candidate, state);
                plans[next].drawn = true;
                continue;
            }
            if (!candidate.placed || passedOver.size() == kMostPassedOver) break;
            passedOver.push_back(uint32_t(next));
        }
    }
}

bool Renderer::Impl::sameBatch(const Key& a, const Key& b) const {
    if (a.program != b.program || a.texture != b.texture || a.packed != b.packed || a.filter != b.filter || a.wrap != b.wrap ||
        a.blend != b.blend || a.clipped != b.clipped || !(a.clip == b.clip) || a.hasColorTransform != b.hasColorTransform)
        return false;
    if (a.graphics == b.graphics && a.fill == b.fill) return true;
    if (!a.graphics || a.graphics != b.graphics) return false;
    // Two shader fills of one Graphics through one program: alike when every uniform and every
    // texture besides the fill bitmap would be set to the same thing, bit for bit.
    const Graphics& g = *a.graphics;
    const Graphics::Fill &fa = g.fills()[a.fill], &fb = g.fills()[b.fill];
    const auto valuesOf = [&](const Graphics::Fill& fill, uint32_t parameter) {
        Graphics::Range found;  // the last snapshot of the parameter, as flush takes it
        for (uint32_t i = 0; i < fill.params.count; ++i)
            if (const auto& pv = g.paramValues()[fill.params.offset + i]; pv.parameter == parameter) found = pv.values;
        return found;
    };
    for (const auto& u : a.program->uniforms()) {
        const Graphics::Range va = valuesOf(fa, u.parameter), vb = valuesOf(fb, u.parameter);
        if (va.count != vb.count ||
            (va.count && std::memcmp(g.floats().data() + va.offset, g.floats().data() + vb.offset,
                                     va.count * sizeof(double)) != 0))
            return false;
    }
    const auto inputOf = [&](const Graphics::Fill& fill, uint32_t input) {
        const Graphics::InputValue* found = nullptr;
        for (uint32_t i = 0; i < fill.inputs.count; ++i)
            if (const auto& in = g.inputValues()[fill.inputs.offset + i]; in.input == input) found = &in;
        return found;
    };
    for (const auto& sampler : a.program->samplers()) {
        if (sampler.unit == 0) continue;
        const Graphics::InputValue *ia = inputOf(fa, sampler.input), *ib = inputOf(fb, sampler.input);
        if (!ia || !ib) {
            if (ia != ib) return false;
            continue;
        }
        if (ia->bitmap != ib->bitmap || ia->filter != ib->filter || ia->wrap != ib->wrap) return false;
    }
    return true;
}

void Renderer::Impl::emitRect(const Graphics::Fill& fill, const double* r, const Matrix& m, const BitmapData& tex) {
    Matrix toBitmap = fill.matrix;
    if (!fill.hasMatrix || !toBitmap.invert()) toBitmap.identity();
    const double xs[4] = {r[0], r[0] + r[2], r[0] + r[2], r[0]};
    const double ys[4] = {r[1], r[1], r[1] + r[3], r[1] + r[3]};
    uint32_t v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = batch.addVertex(float(m.transformX(xs[i], ys[i])), float(m.transformY(xs[i], ys[i])),
                               float(toBitmap.transformX(xs[i], ys[i]) / tex.width()),
                               float(toBitmap.transformY(xs[i], ys[i]) / tex.height()), uint32_t(i));
    batch.addQuad(v[0]);
}

void Renderer::Impl::emitQuads(const Graphics& g, const Graphics::Command& cmd, const Matrix& m,
                               const BitmapData& tex) {
    forEachQuad(g, cmd, m, Texels(tex), [&](const QuadCorners& c, uint32_t q) {
        const uint32_t group = q * 4;
        const uint32_t a = batch.addVertex(c.x[0], c.y[0], c.u[0], c.v[0], group);
        for (uint32_t k = 1; k < 4; ++k) batch.addVertex(c.x[k], c.y[k], c.u[k], c.v[k], group + k);
        batch.addQuad(a);
    });
}

bool Renderer::Impl::tintedKey(const Graphics::Fill& fill, const Graphics::Command& cmd, const DrawState& state,
                               Key& next) {
    next = Key();
    if (!(next.program = program(*tinted))) return false;
    next.texture = fill.bitmap.get();
    next.filter = fill.smooth ? TextureFilter::LINEAR : TextureFilter::NEAREST;
    next.wrap = fill.repeat ? TextureWrap::REPEAT : TextureWrap::CLAMP;
    next.blend = cmd.blend.value_or(state.blend);
    next.clipped = state.clip != nullptr;
    if (state.clip) next.clip = *state.clip;
    return true;
}

void Renderer::Impl::drawTintedQuads(const Graphics& g, const Graphics::Command& cmd, const DrawState& state,
                                     const Key& tintedBatch, const TexturePack::Place* packed) {
    BitmapData& texture = *g.fills()[cmd.fill].bitmap;
    use(tintedBatch, packed ? nullptr : &texture, tinted.get());
    const Texels texels = packed ? Texels(pack, *packed) : Texels(texture);

    const double* rects = g.floats().data() + cmd.a.offset;
    const int32_t* colors = g.ints().data() + cmd.b.offset;
    const double* transforms = g.floats().data() + cmd.c.offset;
    const float alpha = float(state.color.alphaMultiplier);
    const Matrix& m = state.transform;
    // Each quad goes straight to its final vertices in the batch: the corners of QuadCorners
    // under the quad's matrix followed by the canvas's (Matrix::concat), as the same operations
    // in the same order, two coordinates at a time.
    const DoublePair canvasX = {m.a, m.b}, canvasY = {m.c, m.d}, canvasOrigin = {m.tx, m.ty};
    const DoublePair toTexture = {texels.invWidth, texels.invHeight};
    const DoublePair texelOrigin = {texels.originX, texels.originY};
    // Writes quads [first, last) of the command into the open batch.
    const auto write = [&](uint32_t first, uint32_t last) {
        VertexBatch::ColoredVertices out = batch.addColoredQuads(last - first);
        for (uint32_t q = first; q < last; ++q) {
            const double* t = transforms + size_t(q) * 6;
            const double* r = rects + size_t(q) * 4;
            const DoublePair column0 = t[0] * canvasX + t[1] * canvasY, column1 = t[2] * canvasX + t[3] * canvasY;
            const DoublePair origin = t[4] * canvasX + t[5] * canvasY + canvasOrigin;
            const DoublePair across = column0 * r[2], down = column1 * r[3];
            const FloatPair p0 = __builtin_convertvector(origin, FloatPair);
            const FloatPair p1 = __builtin_convertvector(across + origin, FloatPair);
            const FloatPair p2 = __builtin_convertvector(across + down + origin, FloatPair);
            const FloatPair p3 = __builtin_convertvector(down + origin, FloatPair);
            const DoublePair topLeft = DoublePair{r[0], r[1]} + texelOrigin, size = {r[2], r[3]};
            const FloatPair uv0 = __builtin_convertvector(topLeft * toTexture, FloatPair);
            const FloatPair uv1 = __builtin_convertvector((topLeft + size) * toTexture, FloatPair);
            const uint32_t color = vertexColor(uint32_t(colors[q]), alpha);
            out.add(p0[0], p0[1], uv0[0], uv0[1], color);
            out.add(p1[0], p1[1], uv1[0], uv0[1], color);
            out.add(p2[0], p2[1], uv1[0], uv1[1], color);
            out.add(p3[0], p3[1], uv0[0], uv1[1], color);
        }
    };
    for (uint32_t first = 0; first < cmd.b.count;) {
        const uint32_t queued = batch.indexCount() / 6;  // the batch holds quads only
        if (queued >= kQuadsPerSubmission) {
            submitPart();
            continue;
        }
        const uint32_t last = std::min(cmd.b.count, first + (kQuadsPerSubmission - queued));
        write(first, last);
        first = last;
    }
}

void Renderer::Impl::drawPlainQuads(const Graphics& g, const Graphics::Command& cmd, const DrawState& state,
                                    const Key& tintedBatch, uint32_t argb, const TexturePack::Place* packed) {
    BitmapData& texture = *g.fills()[cmd.fill].bitmap;
    use(tintedBatch, packed ? nullptr : &texture, tinted.get());

    const uint32_t color = vertexColor(argb, 1.0f);
    forEachQuad(g, cmd, state.transform, packed ? Texels(pack, *packed) : Texels(texture), [&](const QuadCorners& c, uint32_t) {
        VertexBatch::ColoredVertices out = batch.addColoredQuads(1);
        for (int k = 0; k < 4; ++k) out.add(c.x[k], c.y[k], c.u[k], c.v[k], color);
    });
}

void Renderer::Impl::emitWhiteQuad(const BitmapData& bitmap, const Matrix& m, const TexturePack::Place* packed) {
    // The corners and texture coordinates as emitRect computes them for the internal program.
    const double w = bitmap.width(), h = bitmap.height();
    const double xs[4] = {0, w, w, 0}, ys[4] = {0, 0, h, h};
    VertexBatch::ColoredVertices out = batch.addColoredQuads(1);
    const double acrossPack = 1.0 / pack.width(), downPack = 1.0 / pack.height();
    for (int i = 0; i < 4; ++i) {
        const float u = float(packed ? (packed->x + xs[i]) * acrossPack : xs[i] / w);
        const float v = float(packed ? (packed->y + ys[i]) * downPack : ys[i] / h);
        out.add(float(m.transformX(xs[i], ys[i])), float(m.transformY(xs[i], ys[i])), u, v, 0xFFFFFFFFu);
    }
}

template <class KeepTexels>
const TexturePack::Place* Renderer::Impl::packFor(BitmapData& bitmap, bool repeat, KeepTexels&& placesKeepTexels,
                                                  Key& next) {
    const BitmapData::Texture& t = bitmap.texture_;
    // A target's texture holds what was drawn into it, not its pixels.
    const bool target = t.owner == serial && t.id != 0 &&
                        std::any_of(framebuffers.begin(), framebuffers.end(), [&](const auto& f) { return f.first == t.id; });
    if (repeat || bitmap.onGpuOnly() || target || !placesKeepTexels(next.filter == TextureFilter::LINEAR)) return nullptr;
    // Writing into the pack once a draw read it would wait for that draw; pixels changed in
    // place would also change what the open batch, not drawn yet, shows of the bitmap.
    const bool mayPlace = !packRead;
    const TexturePack::Place* place = pack.place(bitmap, mayPlace, mayPlace && !(open && key.packed));
    if (!place) return nullptr;
    next.texture = nullptr;
    next.packed = true;
    next.filter = TextureFilter::NEAREST;
    next.wrap = TextureWrap::CLAMP;
    return place;
}

void Renderer::Impl::submitPart() {
    const Key same = key;
    const rt::Ref<BitmapData> texture = textureRef;
    const rt::Ref<Shader> shader = shaderRef;
    flush();
    glFlush();
    use(same, texture.get(), shader.get());
}

void Renderer::Impl::emitTriangles(const Graphics& g, const Graphics::Command& cmd, const Graphics::Fill& fill,
                                   const Matrix& m, const BitmapData& tex) {
    const double* vertices = g.floats().data() + cmd.a.offset;
    const uint32_t vertexCount = cmd.a.count / 2;
    const int32_t* indices = g.ints().data() + cmd.b.offset;
    const double* uvt = g.floats().data() + cmd.c.offset;
    const uint32_t uvStride = vertexCount > 0 && cmd.c.count == vertexCount * 3 ? 3 : 2;
    const uint32_t triangles = (cmd.b.count > 0 ? cmd.b.count : vertexCount) / 3;
    Matrix toBitmap = fill.matrix;
    if (!fill.hasMatrix || !toBitmap.invert()) toBitmap.identity();

    for (uint32_t t = 0; t < triangles; ++t) {
        int64_t corner[3];
        float x[3], y[3];
        bool valid = true;
        for (int j = 0; j < 3; ++j) {
            corner[j] = cmd.b.count > 0 ? indices[t * 3 + j] : int64_t(t * 3 + j);
            valid = valid && corner[j] >= 0 && corner[j] < int64_t(vertexCount);
            if (!valid) break;
            const double lx = vertices[corner[j] * 2], ly = vertices[corner[j] * 2 + 1];
            x[j] = float(m.transformX(lx, ly));
            y[j] = float(m.transformY(lx, ly));
        }
        if (!valid) continue;
        const float cross = (x[1] - x[0]) * (y[2] - y[0]) - (y[1] - y[0]) * (x[2] - x[0]);
        if ((cmd.culling == TriangleCulling::POSITIVE && cross > 0) ||
            (cmd.culling == TriangleCulling::NEGATIVE && cross < 0))
            continue;
        uint32_t out[3];
        for (int j = 0; j < 3; ++j) {
            float u = 0, v = 0;
            const size_t at = size_t(corner[j]) * uvStride;
            if (at + 1 < cmd.c.count) {
                u = float(uvt[at]), v = float(uvt[at + 1]);
            } else if (cmd.c.count == 0) {
                const double lx = vertices[corner[j] * 2], ly = vertices[corner[j] * 2 + 1];
                u = float(toBitmap.transformX(lx, ly) / tex.width());
                v = float(toBitmap.transformY(lx, ly) / tex.height());
            }
            out[j] = batch.addVertex(x[j], y[j], u, v, t * 3 + uint32_t(j));
        }
        batch.addTriangle(out[0], out[1], out[2]);
    }
}

// ---- Renderer ----

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {
    impl_->owner = this;
    Impl::live().push_back(impl_.get());
    glGenBuffers(1, &impl_->vbo);
    glGenBuffers(1, &impl_->ibo);
    glGenBuffers(1, &impl_->quadIbo);
    GLint textureSize = 0, viewport[2] = {};
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &textureSize);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    impl_->maxTarget = std::max(1, std::min({textureSize, viewport[0], viewport[1]}));
}

Renderer::Renderer(CpuOnly) {}

Renderer::~Renderer() {
    if (!impl_) return;
    BitmapData::restoreFromRenderer(impl_->serial);
    impl_->textureRef = nullptr;
    impl_->shaderRef = nullptr;
    impl_->internal = nullptr;  // queues its program
    impl_->tinted = nullptr;
    impl_->white = nullptr;     // queues its texture
    impl_->targets.clear();
    impl_->freeDead();
    for (const auto& entry : impl_->framebuffers) glDeleteFramebuffers(1, &entry.second);
    glDeleteBuffers(1, &impl_->vbo);
    glDeleteBuffers(1, &impl_->ibo);
    glDeleteBuffers(1, &impl_->quadIbo);
    std::erase(Impl::live(), impl_.get());
}

void Renderer::beginFrame(int width, int height, uint32_t argbClear) {
    Impl& r = *impl_;
    r.freeDead();
    r.frameWidth = std::max(width, 1);
    r.frameHeight = std::max(height, 1);
    r.surface = {0, r.frameWidth, r.frameHeight, 0, 0};
    r.enclosing.clear();
    r.targetsTaken = 0;
    r.drawCalls = 0;
    r.appliedBlend.reset();
    r.pack.beginFrame();
    r.packRead = false;
    r.applySurface();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    const float a = channel(argbClear, 24) / 255.0f;  // the frame holds premultiplied colour
    glClearColor(channel(argbClear, 16) / 255.0f * a, channel(argbClear, 8) / 255.0f * a,
                 channel(argbClear, 0) / 255.0f * a, a);
    glClear(GL_COLOR_BUFFER_BIT);
}

void Renderer::drawGraphics(const Graphics& graphics, const DrawState& state) {
    Impl& r = *impl_;
    r.plans.clear();
    for (const auto& cmd : graphics.commands())
        if (!r.planCommand(graphics, cmd, state, r.plans.emplace_back())) r.plans.pop_back();
    r.drawPlans(graphics, state);
    // A shader-fill batch reads this Graphics' snapshot, so it is drawn before the call returns.
    if (impl_->open && impl_->key.graphics == &graphics) impl_->flush();
}

void Renderer::drawBitmap(BitmapData& bitmap, const DrawState& state, bool smoothing) {
    if (bitmap.disposed() || bitmap.width() == 0) return;
    Impl& r = *impl_;
    Impl::Key next;
    next.texture = &bitmap;
    next.filter = smoothing ? TextureFilter::LINEAR : TextureFilter::NEAREST;
    next.blend = state.blend;
    next.clipped = state.clip != nullptr;
    if (state.clip) next.clip = *state.clip;
    // A bitmap whose colours stay as they are is the texel times white through the tinted program,
    // the bytes the internal program writes for it (its un-premultiply and premultiply again come
    // back within 10^-5 of a unit of the texel's own bytes). So the driver switches neither program
    // nor vertex layout between tinted quads and such a bitmap (the mouse cursor drawn over them).
    if (state.color.isIdentity() && (next.program = r.program(*r.tinted))) {
        const double whole[4] = {0, 0, double(bitmap.width()), double(bitmap.height())};
        const TexturePack::Place* packed = r.packFor(bitmap, false, [&](bool smooth) {
            return TexturePack::keepsTexels(state.transform, whole, bitmap.width(), bitmap.height(), smooth);
        }, next);
        r.use(next, packed ? nullptr : &bitmap, r.tinted.get());
        r.emitWhiteQuad(bitmap, state.transform, packed);
        return;
    }
    next.program = r.program(*r.internal);
    if (!next.program) return;
    next.hasColorTransform = true;
    r.use(next, &bitmap, r.internal.get());
    const ColorTransform& ct = state.color;
    const float multiplier[4] = {float(ct.redMultiplier), float(ct.greenMultiplier), float(ct.blueMultiplier), 1.0f};
    const float offset[4] = {float(ct.redOffset), float(ct.greenOffset), float(ct.blueOffset), float(ct.alphaOffset)};
    r.batch.setCommand(float(ct.alphaMultiplier), multiplier, offset, nullptr, nullptr);
    const double rect[4] = {0, 0, double(bitmap.width()), double(bitmap.height())};
    r.emitRect(Graphics::Fill{}, rect, state.transform, bitmap);
}

bool Renderer::beginTarget(BitmapData& target, int originX, int originY) {
    Impl& r = *impl_;
    if (target.disposed() || target.width() == 0) return false;
    r.flush();
    const uint32_t framebuffer = r.framebufferFor(target);
    if (!framebuffer) return false;
    r.enclosing.push_back(r.surface);
    r.surface = {framebuffer, target.width(), target.height(), originX, originY};
    r.applySurface();
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    return true;
}

void Renderer::endTarget() {
    Impl& r = *impl_;
    r.flush();
    if (r.enclosing.empty()) return;
    r.surface = r.enclosing.back();
    r.enclosing.pop_back();
    r.applySurface();
}

bool Renderer::drawFilterPass(BitmapData& target, BitmapData& source, Shader& shader, bool smooth, BlendMode blend) {
    Impl& r = *impl_;
    if (source.disposed() || source.width() == 0) return false;
    const bool failedBefore = shader.failedVersion_ == shader.layoutVersion();
    Impl::Key next;
    next.program = r.program(shader);
    if (!next.program) {
        if (!failedBefore)
            rt::callValue(rt::Log::trace(), rt::Value("Filter shader failed to build: " + shader.lastError()),
                          rt::Value());
        return false;
    }
    if (!beginTarget(target, 0, 0)) return false;
    next.texture = &source;
    next.filter = smooth ? TextureFilter::LINEAR : TextureFilter::NEAREST;
    next.blend = blend;
    r.use(next, &source, &shader);
    const float multiplier[4] = {1, 1, 1, 1}, offset[4] = {0, 0, 0, 0};
    r.batch.setCommand(1.0f, multiplier, offset, nullptr, nullptr);
    const float w = float(target.width()), h = float(target.height());
    const uint32_t corner = r.batch.addVertex(0, 0, 0, 0, 0);
    r.batch.addVertex(w, 0, 1, 0, 1);
    r.batch.addVertex(w, h, 1, 1, 2);
    r.batch.addVertex(0, h, 0, 1, 3);
    r.batch.addQuad(corner);
    endTarget();
    return true;
}

BitmapData& Renderer::takeTarget(int width, int height) {
    Impl& r = *impl_;
    width = std::clamp(width, 1, r.maxTarget);
    height = std::clamp(height, 1, r.maxTarget);
    auto fits = [&](const rt::Ref<BitmapData>& t) { return t && t->width() == width && t->height() == height; };
    // A free target of this size moves to the next slot; failing one, a new target joins the pool
    // while it is small, else replaces the next slot's.
    auto found = std::find_if(r.targets.begin() + ptrdiff_t(r.targetsTaken), r.targets.end(), fits);
    if (found == r.targets.end() && (r.targets.size() < kMaxTargets || r.targetsTaken == r.targets.size())) {
        r.targets.emplace_back();
        found = r.targets.end() - 1;
    }
    if (found != r.targets.end()) std::swap(*found, r.targets[r.targetsTaken]);
    rt::Ref<BitmapData>& target = r.targets[r.targetsTaken++];
    if (!fits(target)) target = rt::make<BitmapData>(width, height, true, 0);
    return *target;
}

void Renderer::returnTargets(int count) {
    Impl& r = *impl_;
    r.targetsTaken -= std::min(r.targetsTaken, size_t(std::max(count, 0)));
}

void Renderer::readTarget(BitmapData& target) {
    Impl& r = *impl_;
    if (target.disposed() || target.width() == 0) return;
    target.restorePixels();
    r.flush();
    const uint32_t framebuffer = r.framebufferFor(target);
    if (!framebuffer) return;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // A target's rows run top first, like the bitmap's.
    glReadPixels(0, 0, target.width(), target.height(), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, target.pixels_.data());
    glBindFramebuffer(GL_FRAMEBUFFER, r.surface.framebuffer);
    ++target.version_;
    target.texture_.version = target.version_;
}

bool Renderer::uploadTexture(BitmapData& bitmap) {
    Impl& r = *impl_;
    if (bitmap.disposed() || bitmap.width() == 0) return false;
    r.flush();
    r.bindTexture(bitmap, 0, TextureFilter::NEAREST, TextureWrap::CLAMP);
    return bitmap.texture_.id != 0 && glGetError() == GL_NO_ERROR;
}

bool Renderer::readTexture(BitmapData& bitmap) {
    Impl* r = Impl::find(bitmap.texture_.owner);
    if (!r || bitmap.texture_.id == 0) return false;
    r->flush();
    const uint32_t framebuffer = r->framebufferFor(bitmap);
    if (!framebuffer) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, bitmap.width(), bitmap.height(), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, bitmap.pixels_.data());
    glBindFramebuffer(GL_FRAMEBUFFER, r->surface.framebuffer);
    return true;
}

Renderer* Renderer::active() { return Impl::live().empty() ? nullptr : Impl::live().back()->owner; }

int Renderer::maxTargetSize() const { return impl_->maxTarget; }

Rectangle Renderer::surfaceRect() const {
    const Impl::Surface& s = impl_->surface;
    return {double(s.originX), double(s.originY), double(s.width), double(s.height)};
}

void Renderer::endFrame() {
    Impl& r = *impl_;
    r.flush();
    r.textureRef = nullptr;
    r.shaderRef = nullptr;
    r.drawCallsLastFrame = r.drawCalls;
}

rt::Ref<BitmapData> Renderer::readFrame() {
    const Impl& r = *impl_;
    const int width = r.frameWidth, height = r.frameHeight;
    if (width == 0) return nullptr;
    auto frame = rt::make<BitmapData>(width, height, true, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, frame->pixels_.data());
    // GL rows run bottom-up.
    auto& px = frame->pixels_;
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(px.begin() + size_t(y) * width, px.begin() + size_t(y + 1) * width,
                         px.begin() + size_t(height - 1 - y) * width);
    ++frame->version_;
    return frame;
}

bool Renderer::savePng(const std::string& path) {
    const auto frame = readFrame();
    return frame && frame->savePng(path);
}

bool Renderer::compile(Shader& shader) { return impl_ && impl_->program(shader) != nullptr; }

int Renderer::drawCallsLastFrame() const { return impl_ ? impl_->drawCallsLastFrame : 0; }

uint64_t Renderer::textureUploads() const { return impl_ ? impl_->uploads + impl_->pack.uploads() : 0; }

uint64_t Renderer::programBuilds() const { return impl_ ? impl_->programBuilds : 0; }

void Renderer::releaseTexture(uint32_t owner, uint32_t id) {
    if (Impl* r = id ? Impl::find(owner) : nullptr) r->deadTextures.push_back(id);
}

void Renderer::forgetPacked(uint32_t owner, const BitmapData& bitmap) {
    if (Impl* r = Impl::find(owner)) r->pack.forget(bitmap);
}

void Renderer::releaseProgram(uint32_t owner, uint32_t id) {
    if (Impl* r = id ? Impl::find(owner) : nullptr) r->deadPrograms.push_back(id);
}

}  // namespace platform
