#pragma once

#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/WindowAttributes.h"
#include "runtime/Record.h"
#include "runtime/Reflect.h"

// The program's application: its meta data and window, the start-up preloader of the asset
// libraries, and the hand-over to the root display object once they are loaded.
class ApplicationMain final : public rt::Object {
    RT_CLASS(ApplicationMain);

public:
    ApplicationMain() = delete;

    // The process's arguments, for the window options of the command line.
    static std::vector<std::string> arguments;

    static void main();
    // Opens the window, preloads and runs the event loop; ends the process with its result.
    [[noreturn]] static void create(const rt::Value& config);
    // Hands the running application's stage over to the root display object, once; any other
    // call does nothing.
    static void start(platform::Stage* stage);

    // The window the game asks for, before configuration and command-line options.
    static platform::WindowAttributes windowAttributes();
    // Copies each field of a configuration record into the window or context attribute of that
    // name; other fields are ignored.
    static void applyConfig(const rt::Record& config, platform::WindowAttributes& window);
    // The application, while it runs.
    static platform::Application* application();
};
