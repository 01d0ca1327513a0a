#include "platform/display/Shader.h"

#include <utility>

#include "platform/render/ShaderProgram.h"

namespace platform {

Shader::Shader(std::string fragmentSource, std::string vertexSource)
    : Shader(ShaderSource(std::move(fragmentSource)), ShaderSource(std::move(vertexSource))) {}

Shader::Shader(ShaderSource fragmentSource, ShaderSource vertexSource)
    : fragment_(std::move(fragmentSource)), vertex_(std::move(vertexSource)) {
    scan();
}

Shader::~Shader() = default;

void Shader::programFailed(const std::string&) {}

void Shader::setGlFragmentSource(std::string source) {
    if (source == fragment_.text()) return;
    fragment_ = ShaderSource(std::move(source));
    scan();
}

void Shader::setGlVertexSource(std::string source) {
    if (source == vertex_.text()) return;
    vertex_ = ShaderSource(std::move(source));
    scan();
}

ShaderParameter* Shader::parameter(const std::string& name) const {
    for (const auto& p : parameters_)
        if (p->name() == name) return p.get();
    return nullptr;
}

ShaderInput* Shader::input(const std::string& name) const {
    for (const auto& in : inputs_)
        if (in->name() == name) return in.get();
    return nullptr;
}

void Shader::declare(std::string_view type, std::string_view name, bool uniform) {
    declare(ShaderSource::Declaration::of(name, type), uniform);
}

void Shader::declare(const ShaderSource::Declaration& declaration, bool uniform) {
    const std::string& name = *declaration.name;
    if (parameter(name) || input(name)) return;  // declared in both sources: one parameter
    if (declaration.sampler) {
        if (!uniform) return;
        rt::Ref<ShaderInput> in;
        for (const auto& old : oldInputs_)
            if (old->name() == name) in = old;
        inputs_.push_back(in ? in : rt::make<ShaderInput>(declaration.name));
        return;
    }
    for (const auto& old : oldParameters_)
        if (old->name() == name && old->type() == declaration.type.type && old->isUniform() == uniform) {
            parameters_.push_back(old);
            return;
        }
    parameters_.push_back(rt::make<ShaderParameter>(declaration.name, declaration.type, uniform));
}

void Shader::processGLData(const std::string& source, const std::string& storage) {
    const bool uniform = storage == "uniform";
    if (!uniform && storage != "attribute") {
        for (const auto& d : ShaderSource::read(source, storage)) declare(d, uniform);
        return;
    }
    // The sources scanned are this shader's own, whose declarations were read with them; any
    // other text is taken as a source for the time of its scan.
    const auto replay = [&](const ShaderSource& held) {
        for (const auto& d : uniform ? held.uniforms() : held.attributes()) declare(d, uniform);
    };
    if (&source == &vertex_.text()) replay(vertex_);
    else if (&source == &fragment_.text()) replay(fragment_);
    else replay(ShaderSource(source));
}

void Shader::scan() {
    oldParameters_ = std::move(parameters_);
    oldInputs_ = std::move(inputs_);
    parameters_.clear();
    inputs_.clear();
    // Held here: a script's processGLData may set other texts while these are scanned.
    const ShaderSource vertex = vertex_, fragment = fragment_;
    // Room for every declaration at once (a name declared in both sources leaves a slot unused):
    // every shader keeps its lists for its life, and a palette's shader is made for many notes.
    size_t parameters = 0, inputs = 0;
    for (const auto* list : {&vertex.attributes(), &vertex.uniforms(), &fragment.uniforms()})
        for (const auto& d : *list) ++(d.sampler ? inputs : parameters);
    parameters_.reserve(parameters);
    inputs_.reserve(inputs);
    processGLData(vertex.text(), "attribute");
    processGLData(vertex.text(), "uniform");
    processGLData(fragment.text(), "uniform");
    oldParameters_ = {};
    oldInputs_ = {};

    ++layoutVersion_;
    lastError_.clear();
}

RT_REFLECT(Shader, "openfl.display.Shader", rt::Object) {
    r.construct([](rt::Args a) { return rt::make<Shader>(a.str(0), a.str(1)); });
    r.property("glFragmentSource", &Shader::glFragmentSource, &Shader::setGlFragmentSource);
    r.property("glVertexSource", &Shader::glVertexSource, &Shader::setGlVertexSource);
    r.method("parameter", &Shader::parameter);
    r.method("input", &Shader::input);
}

}  // namespace platform
