#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/ShaderInput.h"
#include "platform/display/ShaderParameter.h"
#include "platform/display/ShaderSource.h"
#include "runtime/Ref.h"
#include "runtime/Reflect.h"

namespace platform {

class ShaderProgram;

// A GLSL program pair in the platform dialect (GLSL 1.20: attribute, varying, texture2D,
// gl_FragColor); sources carry no version line, "#version 120" is put first when compiling. Setting a source scans its declarations: every `attribute` of the vertex source
// and every `uniform` of both sources becomes a ShaderParameter, every sampler uniform a
// ShaderInput, in declaration order (vertex attributes, vertex uniforms, fragment uniforms; a
// name declared in both sources is one parameter). A parameter whose name and type survive a
// rescan keeps its object and value.
//
// Attributes and uniforms named openfl_* are filled by the renderer; the sampler `bitmap` is the
// fill's texture. The GL program is built by the renderer on first draw (or Renderer::compile);
// a compile or link error is kept as text in lastError() and the shader draws nothing until a
// source changes.
class Shader : public rt::Object {
    RT_CLASS(Shader);

public:
    explicit Shader(std::string fragmentSource = {}, std::string vertexSource = {});
    // Sources already shared: a class that makes many shaders of its own texts keeps them as
    // sources, so that making one copies and looks up no text.
    Shader(ShaderSource fragmentSource, ShaderSource vertexSource);
    ~Shader() override;

    const std::string& glFragmentSource() const { return fragment_.text(); }
    const std::string& glVertexSource() const { return vertex_.text(); }
    void setGlFragmentSource(std::string source);
    void setGlVertexSource(std::string source);

    // By name; null when not declared.
    ShaderParameter* parameter(const std::string& name) const;
    ShaderInput* input(const std::string& name) const;
    const std::vector<rt::Ref<ShaderParameter>>& parameters() const { return parameters_; }
    const std::vector<rt::Ref<ShaderInput>>& inputs() const { return inputs_; }

    // Empty while the program compiled and linked (or was not built yet).
    const std::string& lastError() const { return lastError_; }
    // Advances whenever the declarations are rescanned.
    uint32_t layoutVersion() const { return layoutVersion_; }

protected:
    // Called by the renderer when building the program failed, once per failed source version,
    // with the compiler's or linker's message (also kept in lastError()).
    virtual void programFailed(const std::string& error);

    // Turns the declarations of `storage` ("attribute" or "uniform") in one source into
    // parameters through `declare`. This version skips comments and reads a precision word
    // before the type; for a source this shader holds it replays the declarations kept with it.
    virtual void processGLData(const std::string& source, const std::string& storage);
    // One declaration found by the scan: a new parameter or input, unless the name has one; a
    // parameter of the same name and type as before the scan keeps its object and value.
    void declare(std::string_view type, std::string_view name, bool uniform);
    void declare(const ShaderSource::Declaration& declaration, bool uniform);
    // Rescans both sources (the constructor's scan runs this class's processGLData only).
    void scan();

private:
    friend class Renderer;

    // Shared with every shader of the same texts.
    ShaderSource fragment_, vertex_;
    std::vector<rt::Ref<ShaderParameter>> parameters_;
    std::vector<rt::Ref<ShaderInput>> inputs_;
    // The lists of before the running scan.
    std::vector<rt::Ref<ShaderParameter>> oldParameters_;
    std::vector<rt::Ref<ShaderInput>> oldInputs_;
    uint32_t layoutVersion_ = 0;
    std::string lastError_;
    // Shared with every shader of the same sources on the same renderer.
    std::shared_ptr<ShaderProgram> program_;
    uint32_t programVersion_ = 0;  // layout version that program_ was taken for
    uint32_t failedVersion_ = 0;   // layout version whose build failed; 0 for none
};

}  // namespace platform

#include "platform/display/GraphicsShader.h"
