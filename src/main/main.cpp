#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "backend/ALSoftConfig.h"
#include "backend/Native.h"
#include "main/ApplicationMain.h"
#include "platform/app/Alert.h"
#include "runtime/Error.h"

namespace {

// The last line of defence: the error's call stack, innermost last, as "Called from" lines,
// then a message box, then exit code -1.
int reportFatal(const rt::Value& error, const std::vector<rt::StackFrame>& stack) {
    for (auto frame = stack.rbegin(); frame != stack.rend(); ++frame) {
        std::string text = frame->function;
        if (!frame->file.empty() && frame->file[0] != '?') {
            text += " " + frame->file;
            if (frame->line > 0) text += " line " + std::to_string(frame->line);
        }
        std::printf("Called from %.1023s\n", text.c_str());
    }
    std::fflush(stdout);
    platform::Alert::show(error.toString(), "Error");
    return -1;
}

// The game's content, its mods and what it writes (crash dumps, editor files) live beside the
// program, whatever folder it was started from.
void enterProgramFolder() {
    char* base = SDL_GetBasePath();
    if (!base) return;
    std::error_code error;
    std::filesystem::current_path(base, error);
    SDL_free(base);
}

}  // namespace

// Prepares the process (audio configuration, DPI awareness), then runs the application until
// its window closes.
int main(int argc, char** argv) {
    try {
        enterProgramFolder();
        ALSoftConfig::apply();
        Native::registerDPIAware();
        ApplicationMain::arguments.assign(argv + 1, argv + argc);
        ApplicationMain::main();
        return 0;
    } catch (const rt::Error& error) {
        return reportFatal(error.value(), error.stack());
    } catch (const std::exception& error) {
        return reportFatal(rt::Value(error.what()), {});
    }
}
