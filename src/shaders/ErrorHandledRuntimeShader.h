#pragma once

#include <optional>
#include <string>

#include "orb/addons/display/OrbRuntimeShader.h"
#include "runtime/Reflect.h"
#include "shaders/IErrorHandler.h"

// A shader from a mod's GLSL texts that reports a failed compile or link as ErrorHandledShader
// does, keeping the runtime shader's parameter access by name.
class ErrorHandledRuntimeShader : public OrbRuntimeShader, public IErrorHandler {
    RT_CLASS(ErrorHandledRuntimeShader);

public:
    // A null text is the engine's default program for that stage.
    explicit ErrorHandledRuntimeShader(std::optional<std::string> name,
                                       std::optional<std::string> fragmentSource = std::nullopt,
                                       std::optional<std::string> vertexSource = std::nullopt);

protected:
    void programFailed(const std::string& error) override;
};
