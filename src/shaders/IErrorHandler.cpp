/*
 * Holds the failure path and the script-driven build that the error-reporting shaders share.
 * reportFailure joins the stored name and callback to the error for crashSave, while
 * createGLProgram sets sources and then compiles.
 */
#include "shaders/IErrorHandler.h"

#include "platform/display/Shader.h"
#include "platform/render/Renderer.h"
#include "runtime/ClassInfo.h"
#include "runtime/Function.h"
#include "shaders/ErrorHandledShader.h"

IErrorHandler::IErrorHandler(std::optional<std::string> name)
    : shaderName(std::move(name)),
      onError(rt::makeFunction("onError", 1, [](std::span<const rt::Value>) { return rt::Value(); })) {}

void IErrorHandler::reportFailure(const std::string& error) const {
    ErrorHandledShader::crashSave(shaderName, rt::Value(error), onError);
}

rt::Value IErrorHandler::createGLProgram(platform::Shader& shader, const rt::Value& vertex, const rt::Value& fragment) {
    const rt::Value self(&shader);
    if (!vertex.isNull()) rt::setProperty(self, "glVertexSource", rt::Value(vertex.toString()));
    if (!fragment.isNull()) rt::setProperty(self, "glFragmentSource", rt::Value(fragment.toString()));
    platform::Renderer* renderer = platform::Renderer::active();
    // Without an active renderer the new sources stay set but the result is null, just as for a
    // failed compile.
    return renderer && renderer->compile(shader) ? rt::Value(true) : rt::Value();
}
