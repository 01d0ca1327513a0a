#pragma once

#include <string>

#include "platform/display/GraphicsShader.h"
#include "platform/display/ShaderInput.h"
#include "platform/display/ShaderParameter.h"
#include "runtime/Reflect.h"

// The sprite shader every draw batch is filled with. Per vertex it takes the batch's alpha and,
// when the batch is coloured, its colour multipliers and offsets, so differently tinted and
// faded sprites of one graphic share one drawing call. Subclasses give their own sources to the
// constructor; the parameters are taken from whatever sources the shader ends up with.
class OrbGraphicsShader : public platform::GraphicsShader {
    RT_CLASS(OrbGraphicsShader);

public:
    // The default programs, built on the platform's declarations. A derived shader's fragment
    // program starts with `defaultFragmentHeader` (declarations and orb_texture2D) and adds its
    // own uniforms and main.
    static const std::string& defaultVertexSource();
    static const std::string& defaultFragmentHeader();
    static const std::string& defaultFragmentSource();

    // Empty sources take the defaults.
    explicit OrbGraphicsShader(std::string fragmentSource = {}, std::string vertexSource = {});
    // Shared sources, for a derived shader made many times over (the defaults as above).
    explicit OrbGraphicsShader(platform::ShaderSource fragmentSource, platform::ShaderSource vertexSource = {});

    rt::Ref<platform::ShaderParameter> alpha;
    rt::Ref<platform::ShaderParameter> colorMultiplier;
    rt::Ref<platform::ShaderParameter> colorOffset;
    rt::Ref<platform::ShaderParameter> hasColorTransform;
    rt::Ref<platform::ShaderParameter> hasTransform;
    rt::Ref<platform::ShaderInput> bitmap;

protected:
    // Points the standard inputs above at the sources' declarations. One the sources do not
    // declare gets a parameter of its own that no program reads, so that batches can always
    // write it; call again after a source changed.
    void bindStandardInputs();
};
