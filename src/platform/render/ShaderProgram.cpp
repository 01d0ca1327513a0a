#include "platform/render/ShaderProgram.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "platform/display/Shader.h"
#include "platform/render/OpenGL.h"
#include "platform/render/Renderer.h"
#include "runtime/FileBytes.h"
#include "runtime/FileWrites.h"

namespace platform {

namespace {

// Sources carry no version line of their own; GLSL 1.20 is the platform dialect.
std::string withVersion(const std::string& source) {
    return source.starts_with("#version") ? source : "#version 120\n" + source;
}

std::string infoLog(GLuint object, bool program) {
    GLint length = 0;
    program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::string log(size_t(std::max(length, 1)), '\0');
    program ? glGetProgramInfoLog(object, length, nullptr, log.data())
            : glGetShaderInfoLog(object, length, nullptr, log.data());
    log.resize(log.find('\0') == std::string::npos ? log.size() : log.find('\0'));
    return log;
}

GLuint compileStage(GLenum stage, const std::string& source, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    const std::string text = withVersion(source);
    const char* ptr = text.c_str();
    glShaderSource(shader, 1, &ptr, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + infoLog(shader, false);
    glDeleteShader(shader);
    return 0;
}

ShaderProgram::Source sourceOf(const std::string& name) {
    using S = ShaderProgram::Source;
    if (name == "openfl_Position") return S::Position;
    if (name == "openfl_TextureCoord") return S::TextureCoord;
    if (name == "openfl_Alpha") return S::Alpha;
    if (name == "openfl_ColorMultiplier") return S::ColorMultiplier;
    if (name == "openfl_ColorOffset") return S::ColorOffset;
    if (name == "openfl_Color") return S::Color;
    return S::Custom;
}

std::string& binaryFolder() {
    static std::string folder;
    return folder;
}

// Whether the context can give and take its programs' binaries.
bool binariesSupported() {
    static const bool supported = [] {
        if (glVersion() < 41 && !hasGlExtension("GL_ARB_get_program_binary")) return false;
        GLint formats = 0;
        glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
        return formats > 0;
    }();
    return supported;
}

// What a stored binary was made from: the driver and both sources. The file holds it whole, so a
// file that only shares the name's hash is not taken.
std::string binaryKey(const Shader& shader) {
    std::string key;
    for (GLenum name : {GL_VENDOR, GL_RENDERER, GL_VERSION}) {
        const auto* text = reinterpret_cast<const char*>(glGetString(name));
        key.append(text ? text : "").push_back('\0');
    }
    key.append(shader.glVertexSource()).push_back('\0');
    key.append(shader.glFragmentSource());
    return key;
}

// Each key has two places: two builds of one driver that refuse each other's binaries (a software
// rasteriser's code is made for the processor it runs on, which an emulator may present otherwise)
// both keep theirs.
constexpr int kPlaces = 2;

std::string binaryPath(const std::string& key, int place) {
    uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (unsigned char c : key) hash = (hash ^ c) * 1099511628211ull;
    char name[32];
    std::snprintf(name, sizeof name, "%016llx-%d.bin", static_cast<unsigned long long>(hash), place);
    return binaryFolder() + "/" + name;
}

// A stored file holds the key's length and the key, the binary's format and the binary.
// Gives the program the binary stored for the key; false (the program unlinked) when there is
// none or the driver refuses it, as after a driver update.
bool loadBinary(GLuint id, const std::string& path, const std::string& key) {
    const std::optional<std::vector<uint8_t>> file = rt::readFileBytes(path);
    uint64_t keySize = 0;
    GLenum format = 0;
    const size_t start = sizeof keySize + key.size() + sizeof format;
    if (!file || file->size() <= start) return false;
    const char* bytes = reinterpret_cast<const char*>(file->data());
    std::memcpy(&keySize, bytes, sizeof keySize);
    if (keySize != key.size() || key.compare(0, key.size(), bytes + sizeof keySize, key.size()) != 0) return false;
    std::memcpy(&format, bytes + sizeof keySize + key.size(), sizeof format);
    glProgramBinary(id, format, bytes + start, GLsizei(file->size() - start));
    GLint ok = GL_FALSE;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    return ok == GL_TRUE;
}

// Gives the program a binary stored for the key, from the first place that holds one the driver
// takes; false when none does, with `free` the place to store one: an empty place, or else the
// one written longest ago.
bool loadStored(GLuint id, const std::string& key, std::string& free) {
    auto oldest = std::filesystem::file_time_type::max();
    for (int place = 0; place < kPlaces; ++place) {
        const std::string path = binaryPath(key, place);
        std::error_code error;
        auto written = std::filesystem::last_write_time(path, error);
        if (error) written = std::filesystem::file_time_type::min();
        else if (loadBinary(id, path, key)) return true;
        if (written < oldest) oldest = written, free = path;
    }
    return false;
}

// Stores a linked program's binary for the key at a path. Written beside it and renamed, so that
// a reader (another instance) never sees half a file; any failure leaves no file.
void storeBinary(GLuint id, const std::string& key, const std::string& path) {
    GLint length = 0;
    glGetProgramiv(id, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;
    std::string binary(size_t(length), '\0');
    GLenum format = 0;
    glGetProgramBinary(id, length, &length, &format, binary.data());
    if (length <= 0) return;
    const uint64_t keySize = key.size();
    std::string file(reinterpret_cast<const char*>(&keySize), sizeof keySize);
    file.append(key).append(reinterpret_cast<const char*>(&format), sizeof format).append(binary.data(), size_t(length));
    // The game's cache, though a script's call may make it grow.
    rt::FileWrites::makeFolders(binaryFolder(), rt::FileWrites::Whose::Game);
    // A temporary name of its own: another instance may be storing the same program.
    rt::FileWrites::replace(path, file, rt::FileWrites::Whose::Game,
                            "." + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
}

// Whether the vertex source surely puts every vertex at openfl_Matrix * openfl_Position: it
// names gl_Position once, in that assignment straight in main's body, and has no preprocessor
// line (which could rename what it reads) and no return (which could pass the assignment by).
bool placesAsGiven(const std::string& source) {
    constexpr std::string_view kPlacing = "gl_Position = openfl_Matrix * openfl_Position;";
    const size_t at = source.find("gl_Position");
    if (at == std::string::npos || source.find("gl_Position", at + 1) != std::string::npos ||
        source.compare(at, kPlacing.size(), kPlacing) != 0 || source.find('#') != std::string::npos ||
        source.find("return") != std::string::npos)
        return false;
    const auto before = std::string_view(source).substr(0, at);
    return std::count(before.begin(), before.end(), '{') - std::count(before.begin(), before.end(), '}') == 1;
}

std::vector<float>& scratch() {
    static std::vector<float> buffer;
    return buffer;
}

}  // namespace

void ShaderProgram::setBinaryFolder(std::string folder) { binaryFolder() = std::move(folder); }

std::unique_ptr<ShaderProgram> ShaderProgram::build(const Shader& shader, uint32_t owner, std::string& error) {
    const bool stored = !binaryFolder().empty() && binariesSupported();
    const std::string key = stored ? binaryKey(shader) : std::string();
    std::string free;
    GLuint id = glCreateProgram();
    if (!stored || !loadStored(id, key, free)) {
        glDeleteProgram(id);
        id = link(shader, stored, error);
        if (!id) return nullptr;
        if (stored) storeBinary(id, key, free);
    }
    std::unique_ptr<ShaderProgram> program(new ShaderProgram());
    program->id_ = id;
    program->owner_ = owner;
    program->layoutVersion_ = shader.layoutVersion();
    program->vertexSource_ = shader.glVertexSource();
    program->placesAsGiven_ = placesAsGiven(program->vertexSource_);
    program->fragmentSource_ = shader.glFragmentSource();
    program->locate(shader);
    return program;
}

uint32_t ShaderProgram::link(const Shader& shader, bool retrievable, std::string& error) {
    const GLuint vertex = compileStage(GL_VERTEX_SHADER, shader.glVertexSource(), error);
    if (!vertex) return 0;
    const GLuint fragment = compileStage(GL_FRAGMENT_SHADER, shader.glFragmentSource(), error);
    if (!fragment) {
        glDeleteShader(vertex);
        return 0;
    }
    const GLuint id = glCreateProgram();
    glAttachShader(id, vertex);
    glAttachShader(id, fragment);
    // Generic attribute 0 must be an array for compatibility-profile drawing: make it the position.
    glBindAttribLocation(id, 0, "openfl_Position");
    if (retrievable) glProgramParameteri(id, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(id);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = "link: " + infoLog(id, true);
        glDeleteProgram(id);
        return 0;
    }
    return id;
}

bool ShaderProgram::builtFrom(const Shader& shader) const {
    if (vertexSource_ != shader.glVertexSource() || fragmentSource_ != shader.glFragmentSource()) return false;
    const auto& parameters = shader.parameters();
    if (parameters.size() != layout_.size()) return false;
    for (size_t i = 0; i < parameters.size(); ++i) {
        const ShaderParameter& p = *parameters[i];
        const Declared& d = layout_[i];
        if (d.name != p.name() || d.uniform != p.isUniform() || d.components != p.components()) return false;
    }
    return true;
}

ShaderProgram::~ShaderProgram() { Renderer::releaseProgram(owner_, id_); }

void ShaderProgram::locate(const Shader& shader) {
    const auto& parameters = shader.parameters();
    for (const auto& p : parameters) layout_.push_back({p->name(), p->isUniform(), p->components()});
    for (uint32_t i = 0; i < parameters.size(); ++i) {
        const ShaderParameter& p = *parameters[i];
        if (p.isUniform()) {
            const GLint location = glGetUniformLocation(id_, p.name().c_str());
            if (location < 0) continue;
            if (p.name() == "openfl_Matrix") matrix_ = location;
            else if (p.name() == "openfl_HasColorTransform") hasColorTransform_ = location;
            else if (p.name() == "openfl_TextureSize") textureSize_ = location;
            else uniforms_.push_back({i, location, 1});
            continue;
        }
        const GLint location = glGetAttribLocation(id_, p.name().c_str());
        if (location < 0) continue;
        Attribute a;
        a.source = sourceOf(p.name());
        a.location = location;
        a.parameter = i;
        switch (a.source) {
        case Source::Position:
        case Source::TextureCoord: a.components = 2; break;  // z = 0, w = 1 come from GL
        case Source::Alpha: a.components = 1; break;
        case Source::ColorMultiplier:
        case Source::ColorOffset:
        case Source::Color: a.components = 4; break;
        case Source::Custom:
            if (p.components() > 4) continue;  // matrix attributes are left at GL's defaults
            a.components = p.components();
            a.fallback = p.name().find("Offset") != std::string::npos ? 0.0f : 1.0f;
            break;
        }
        a.offset = stride_;
        stride_ += a.components;
        attributes_.push_back(a);
    }

    // Array sizes of the custom uniforms.
    GLint active = 0;
    glGetProgramiv(id_, GL_ACTIVE_UNIFORMS, &active);
    char name[256];
    for (GLint u = 0; u < active; ++u) {
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(id_, GLuint(u), sizeof name, nullptr, &size, &type, name);
        std::string_view base(name);
        base = base.substr(0, base.find('['));
        for (Uniform& uniform : uniforms_)
            if (parameters[uniform.parameter]->name() == base) uniform.count = size;
    }

    glUseProgram(id_);
    const auto& inputs = shader.inputs();
    int32_t nextUnit = 1;
    for (uint32_t i = 0; i < inputs.size(); ++i) {
        const GLint location = glGetUniformLocation(id_, inputs[i]->name().c_str());
        if (location < 0) continue;
        // `bitmap` (graphics shaders) and `openfl_Texture` (filter passes) sample the drawn texture.
        const bool main = inputs[i]->name() == "bitmap" || inputs[i]->name() == "openfl_Texture";
        const int32_t unit = main ? 0 : nextUnit++;
        glUniform1i(location, unit);
        samplers_.push_back({i, unit});
    }
}

void ShaderProgram::upload(const Uniform& uniform, const ShaderParameter& parameter, const double* values,
                           uint32_t count) {
    const int components = parameter.components();
    const GLsizei elements = std::max<GLsizei>(1, std::min<GLsizei>(uniform.count, GLsizei(count / components)));
    std::vector<float>& f = scratch();
    f.assign(size_t(elements) * components, 0.0f);
    std::copy_n(values, std::min<size_t>(count, f.size()), f.begin());
    const GLint loc = uniform.location;

    if (parameter.kind() != ShaderParameter::Kind::Float) {
        static std::vector<GLint> ints;
        ints.assign(f.begin(), f.end());
        switch (components) {
        case 1: glUniform1iv(loc, elements, ints.data()); break;
        case 2: glUniform2iv(loc, elements, ints.data()); break;
        case 3: glUniform3iv(loc, elements, ints.data()); break;
        default: glUniform4iv(loc, elements, ints.data()); break;
        }
        return;
    }
    using T = ShaderParameterType;
    switch (parameter.type().value_or(T::FLOAT)) {
    case T::FLOAT2: glUniform2fv(loc, elements, f.data()); break;
    case T::FLOAT3: glUniform3fv(loc, elements, f.data()); break;
    case T::FLOAT4: glUniform4fv(loc, elements, f.data()); break;
    case T::MATRIX2X2: glUniformMatrix2fv(loc, elements, GL_FALSE, f.data()); break;
    case T::MATRIX2X3: glUniformMatrix2x3fv(loc, elements, GL_FALSE, f.data()); break;
    case T::MATRIX2X4: glUniformMatrix2x4fv(loc, elements, GL_FALSE, f.data()); break;
    case T::MATRIX3X2: glUniformMatrix3x2fv(loc, elements, GL_FALSE, f.data()); break;
    case T::MATRIX3X3: glUniformMatrix3fv(loc, elements, GL_FALSE, f.data()); break;
    case T::MATRIX3X4: glUniformMatrix3x4fv(loc, elements, GL_FALSE, f.data()); break;
    case T::MATRIX4X2: glUniformMatrix4x2fv(loc, elements, GL_FALSE, f.data()); break;
    case T::MATRIX4X3: glUniformMatrix4x3fv(loc, elements, GL_FALSE, f.data()); break;
    case T::MATRIX4X4: glUniformMatrix4fv(loc, elements, GL_FALSE, f.data()); break;
    default: glUniform1fv(loc, elements, f.data()); break;
    }
}

}  // namespace platform
