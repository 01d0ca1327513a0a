#pragma once

#include <optional>
#include <string>

#include "orb/graphics/tile/OrbGraphicsShader.h"
#include "platform/display/BitmapData.h"
#include "runtime/Array.h"

// A sprite shader built from GLSL text handed over at run time, as mods supply it in their
// ".frag" and ".vert" files. The line "#pragma header" stands for the engine's standard
// declarations of that stage and "#pragma body" for its standard statements; an absent or empty
// text is the engine's default one. Every uniform and attribute the finished texts declare is a
// parameter that the typed operations below read and write by name.
//
// A text that fails to compile or link draws nothing; its error text is `lastError()` once the
// renderer has tried to build it.
class OrbRuntimeShader : public OrbGraphicsShader {
    RT_CLASS(OrbRuntimeShader);

public:
    // Read at every use, so replacing one affects the texts assigned afterwards.
    static std::string BASE_VERTEX_HEADER;
    static std::string BASE_VERTEX_BODY;
    static std::string BASE_VERTEX_SOURCE;
    static std::string BASE_FRAGMENT_HEADER;
    static std::string BASE_FRAGMENT_BODY;
    static std::string BASE_FRAGMENT_SOURCE;

    explicit OrbRuntimeShader(std::optional<std::string> fragmentSource = std::nullopt,
                              std::optional<std::string> vertexSource = std::nullopt);

    // Expand the pragmas, store the text and return it; the declarations are scanned again when
    // the text changed.
    std::string set_glFragmentSource(const std::string& source);
    std::string set_glVertexSource(const std::string& source);

    // Missing names, or names of another kind, log "Shader <kind> property "<name>" not found."
    // as a warning; getters then return null and setters change nothing. A parameter without a
    // value reads as 0 or false.
    void setFloat(const std::string& name, double value);
    std::optional<double> getFloat(const std::string& name);
    void setFloatArray(const std::string& name, const rt::Ref<rt::Array>& values);
    rt::Ref<rt::Array> getFloatArray(const std::string& name);
    void setInt(const std::string& name, int32_t value);
    std::optional<int32_t> getInt(const std::string& name);
    void setIntArray(const std::string& name, const rt::Ref<rt::Array>& values);
    rt::Ref<rt::Array> getIntArray(const std::string& name);
    void setBool(const std::string& name, bool value);
    std::optional<bool> getBool(const std::string& name);
    void setBoolArray(const std::string& name, const rt::Ref<rt::Array>& values);
    rt::Ref<rt::Array> getBoolArray(const std::string& name);
    void setSampler2D(const std::string& name, const rt::Ref<platform::BitmapData>& bitmap);
    rt::Ref<platform::BitmapData> getSampler2D(const std::string& name);

    void processGLData(const std::string& source, const std::string& storage) override;

private:
    // The parameter of that name and kind, or null after logging the warning for `what`.
    platform::ShaderParameter* typed(const std::string& name, platform::ShaderParameter::Kind kind, const char* what);
    platform::ShaderInput* sampler(const std::string& name);
};
