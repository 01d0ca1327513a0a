#include "shaders/IErrorHandler.h"

#include "runtime/Function.h"
#include "shaders/ErrorHandledShader.h"

IErrorHandler::IErrorHandler(std::optional<std::string> name)
    : shaderName(std::move(name)),
      onError(rt::makeFunction("onError", 1, [](std::span<const rt::Value>) { return rt::Value(); })) {}

void IErrorHandler::reportFailure(const std::string& error) const {
    ErrorHandledShader::crashSave(shaderName, rt::Value(error), onError);
}
