/*
 * Connects the runtime shader's failure hook to the shared error reporter and registers the class
 * for scripts. The constructor sends the two source texts to OrbRuntimeShader and the name to
 * IErrorHandler; programFailed passes its error text to reportFailure.
 */
#include "shaders/ErrorHandledRuntimeShader.h"

ErrorHandledRuntimeShader::ErrorHandledRuntimeShader(std::optional<std::string> name,
                                                     std::optional<std::string> fragmentSource,
                                                     std::optional<std::string> vertexSource)
    : OrbRuntimeShader(std::move(fragmentSource), std::move(vertexSource)), IErrorHandler(std::move(name)) {}

void ErrorHandledRuntimeShader::programFailed(const std::string& error) { reportFailure(error); }

RT_REFLECT(ErrorHandledRuntimeShader, "shaders.ErrorHandledRuntimeShader", OrbRuntimeShader) {
    using C = ErrorHandledRuntimeShader;
    r.construct([](rt::Args a) {
        // An argument that has() denies becomes nullopt, not an empty string, so a lone name
        // selects the default program for both stages.
        const auto text = [&](size_t i) { return a.has(i) ? std::optional<std::string>(a.str(i)) : std::nullopt; };
        return rt::make<C>(text(0), text(1), text(2));
    });
    r.field("shaderName", &C::shaderName);
    r.functionField("onError", &C::onError);
    r.method("__createGLProgram", [](C* self, rt::Value vertex, rt::Value fragment) -> rt::Value {
        return IErrorHandler::createGLProgram(*self, vertex, fragment);
    });
}
