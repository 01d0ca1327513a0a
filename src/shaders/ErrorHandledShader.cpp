#include "shaders/ErrorHandledShader.h"

#include <ctime>

#include "backend/GameLog.h"
#include "platform/app/Alert.h"
#include "runtime/FileWrites.h"
#include "runtime/Function.h"

namespace {

// Longest shader name in a log file name, in bytes.
constexpr size_t kMaxFileNameLength = 64;

// The name as one safe file-name part: no folder separators, no "..", none of the characters
// file systems reject, at most kMaxFileNameLength bytes (never cutting a UTF-8 sequence).
std::string fileNamePart(const std::string& name) {
    std::string out;
    for (const char c : name) {
        const bool rejected =
            static_cast<unsigned char>(c) < 0x20 || std::string_view("/\\<>:\"|?*").find(c) != std::string_view::npos;
        out += rejected ? '_' : c;
    }
    for (size_t at = out.find(".."); at != std::string::npos; at = out.find("..", at)) out.replace(at, 2, "_");
    if (out.size() > kMaxFileNameLength) {
        size_t end = kMaxFileNameLength;
        while (end > 0 && (static_cast<unsigned char>(out[end]) & 0xC0) == 0x80) --end;
        out.resize(end);
    }
    return out.empty() ? "unnamed" : out;
}

// The local date and time as "YYYY-MM-DD_HH'MM'SS".
std::string timeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d_%H'%M'%S", &local);
    return text;
}

}  // namespace

ErrorHandledShader::ErrorHandledShader(std::optional<std::string> name) : IErrorHandler(std::move(name)) {}

void ErrorHandledShader::programFailed(const std::string& error) { reportFailure(error); }

void ErrorHandledShader::crashSave(const std::optional<std::string>& name, const rt::Value& error,
                                   const rt::Value& callback) {
    const std::string shown = name.value_or("unnamed");
    const std::string title = "Error on Shader: \"" + shown + "\"";
    const std::string text = error.toString();
    GameLog::trace(text);
    // A folder or file that cannot be written loses the log, never the game. Logs a script asks
    // for are its own: bounded with what else it keeps, the oldest replaced.
    rt::FileWrites::makeFolders("./crash/", rt::FileWrites::Whose::Script);
    const std::string path = "./crash/shader_" + fileNamePart(shown) + "_" + timeStamp() + ".txt";
    rt::FileWrites::write(path, text, rt::FileWrites::Whose::Script);
    platform::Alert::show("Error log saved at: " + path, title);
    if (!callback.isNull()) rt::callValue(callback, error);
}

RT_REFLECT(ErrorHandledShader, "shaders.ErrorHandledShader", OrbGraphicsShader) {
    using C = ErrorHandledShader;
    r.construct([](rt::Args a) { return rt::make<C>(a.has(0) ? std::optional<std::string>(a.str(0)) : std::nullopt); });
    r.field("shaderName", &C::shaderName);
    r.functionField("onError", &C::onError);
    r.method("__createGLProgram", [](C* self, rt::Value vertex, rt::Value fragment) -> rt::Value {
        return IErrorHandler::createGLProgram(*self, vertex, fragment);
    });
    r.staticMethod("crashSave", &C::crashSave);
}
