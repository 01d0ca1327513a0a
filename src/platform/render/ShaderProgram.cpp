#include "platform/render/ShaderProgram.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "platform/display/Shader.h"
#include "platform/render/Renderer.h"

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

std::vector<float>& scratch() {
    static std::vector<float> buffer;
    return buffer;
}

}  // namespace

std::unique_ptr<ShaderProgram> ShaderProgram::build(const Shader& shader, uint32_t owner, std::string& error) {
    const GLuint vertex = compileStage(GL_VERTEX_SHADER, shader.glVertexSource(), error);
    if (!vertex) return nullptr;
    const GLuint fragment = compileStage(GL_FRAGMENT_SHADER, shader.glFragmentSource(), error);
    if (!fragment) {
        glDeleteShader(vertex);
        return nullptr;
    }
    const GLuint id = glCreateProgram();
    glAttachShader(id, vertex);
    glAttachShader(id, fragment);
    // Generic attribute 0 must be an array for compatibility-profile drawing: make it the position.
    glBindAttribLocation(id, 0, "openfl_Position");
    glLinkProgram(id);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = "link: " + infoLog(id, true);
        glDeleteProgram(id);
        return nullptr;
    }
    std::unique_ptr<ShaderProgram> program(new ShaderProgram());
    program->id_ = id;
    program->owner_ = owner;
    program->layoutVersion_ = shader.layoutVersion();
    program->vertexSource_ = shader.glVertexSource();
    program->fragmentSource_ = shader.glFragmentSource();
    program->locate(shader);
    return program;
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
