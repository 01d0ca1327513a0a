#pragma once

#include <optional>
#include <string>

#include "runtime/Value.h"

namespace platform {
class Shader;
}

// What the error-reporting shaders share: the name their logs and alerts use, and the callback
// run last when building their program failed.
class IErrorHandler {
public:
    // Null reports as "unnamed".
    std::optional<std::string> shaderName;
    // Takes the error text; does nothing by default.
    rt::Value onError;

    // `__createGLProgram` by name: the shader takes the vertex and fragment texts (a null one is
    // left as it is) through its own source properties, and its program is built at once on the
    // running renderer; a failure is reported as any other. True when the program was built,
    // null otherwise: the program itself is a GL object, which scripts never hold.
    static rt::Value createGLProgram(platform::Shader& shader, const rt::Value& vertex, const rt::Value& fragment);

protected:
    explicit IErrorHandler(std::optional<std::string> name);
    ~IErrorHandler() = default;

    // Logs the failure, shows where the log went and calls `onError`.
    void reportFailure(const std::string& error) const;
};
