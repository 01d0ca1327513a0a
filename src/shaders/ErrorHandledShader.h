#pragma once

#include <optional>
#include <string>

#include "orb/graphics/tile/OrbGraphicsShader.h"
#include "runtime/Reflect.h"
#include "shaders/IErrorHandler.h"

// The engine's default sprite shader that, when its program fails to compile or link, writes the
// error to "crash/shader_<name>_<date>_<time>.txt", tells the user where in an alert, and hands
// the error to `onError`; the game goes on without that program.
class ErrorHandledShader : public OrbGraphicsShader, public IErrorHandler {
    RT_CLASS(ErrorHandledShader);

public:
    explicit ErrorHandledShader(std::optional<std::string> name);

    // Writes the log (the name cleaned for use in a file name), shows the alert, then calls the
    // callback with the error. A null name is "unnamed".
    static void crashSave(const std::optional<std::string>& name, const rt::Value& error, const rt::Value& callback);

protected:
    void programFailed(const std::string& error) override;
};
