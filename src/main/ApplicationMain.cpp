#include "main/ApplicationMain.h"

#include <SDL.h>

#include <cstdlib>
#include <utility>

#include "main/Main.h"
#include "main/ManifestResources.h"
#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/system/OrbPreloader.h"
#include "orb/util/OrbSharedObject.h"
#include "platform/app/CommandLine.h"
#include "platform/assets/Preloader.h"
#include "platform/app/Lib.h"
#include "platform/app/UserFolders.h"
#include "platform/events/Event.h"
#include "platform/events/FullScreenEvent.h"
#include "platform/render/ShaderProgram.h"
#include "platform/ui/Mouse.h"
#include "runtime/Record.h"

namespace {

// The running application, destroyed when its run ends. A process that exits during the run
// (Xlib exits when the display's connection is lost; a crash report exits) leaves it to the
// system: its teardown uses services whose state the exit destroys first.
platform::Application* runningApplication = nullptr;

std::string metaEntry(const std::string& key) {
    if (!runningApplication) return {};
    const auto entry = runningApplication->meta.find(key);
    return entry == runningApplication->meta.end() ? std::string() : entry->second;
}

}  // namespace

std::vector<std::string> ApplicationMain::arguments;

void ApplicationMain::applyConfig(const rt::Record& config, platform::WindowAttributes& window) {
    platform::ContextAttributes& context = window.context;
    for (const auto& [name, value] : config.fields()) {
        const std::string& field = name.str();
        const auto flag = [&](bool& target) { target = value.toBool(); };
        const auto integer = [&](int32_t& target) { target = value.toInt(); };
        if (field == "allowHighDPI") flag(window.allowHighDPI);
        else if (field == "alwaysOnTop") flag(window.alwaysOnTop);
        else if (field == "borderless") flag(window.borderless);
        else if (field == "fullscreen") flag(window.fullscreen);
        else if (field == "hidden") flag(window.hidden);
        else if (field == "maximized") flag(window.maximized);
        else if (field == "minimized") flag(window.minimized);
        else if (field == "resizable") flag(window.resizable);
        else if (field == "frameRate") window.frameRate = value.toFloat();
        else if (field == "title") window.title = value.toString();
        else if (field == "width") integer(window.width);
        else if (field == "height") integer(window.height);
        else if (field == "x") window.x = value.isNull() ? std::nullopt : std::optional(value.toInt());
        else if (field == "y") window.y = value.isNull() ? std::nullopt : std::optional(value.toInt());
        else if (field == "antialiasing") integer(context.antialiasing);
        else if (field == "background") context.background = static_cast<uint32_t>(value.toInt());
        else if (field == "colorDepth") integer(context.colorDepth);
        else if (field == "depth") flag(context.depth);
        else if (field == "hardware") flag(context.hardware);
        else if (field == "stencil") flag(context.stencil);
        else if (field == "vsync") flag(context.vsync);
        else if (field == "type") context.type = value.isNull() ? std::nullopt : std::optional(value.toString());
        else if (field == "version") context.version = value.isNull() ? std::nullopt : std::optional(value.toString());
    }
}

platform::Application* ApplicationMain::application() { return runningApplication; }

platform::WindowAttributes ApplicationMain::windowAttributes() {
    platform::WindowAttributes window;
    window.allowHighDPI = true;
    window.alwaysOnTop = false;
    window.borderless = false;
    window.frameRate = 60;
    window.fullscreen = false;
    window.height = 720;
    window.hidden = false;
    window.maximized = false;
    window.minimized = false;
    window.resizable = true;
    window.title = "Hollowtinkers : Zezud Of Murrowmere";
    window.width = 1280;
    window.context.antialiasing = 0;
    window.context.background = 0;
    window.context.colorDepth = 32;
    window.context.depth = true;
    window.context.hardware = true;
    window.context.stencil = true;
    window.context.vsync = false;
    return window;
}

void ApplicationMain::main() { create(rt::Value()); }

void ApplicationMain::create(const rt::Value& config) {
    ManifestResources::init(config);
    platform::WindowAttributes window = windowAttributes();
    if (const rt::Record* record = config.asRecord()) applyConfig(*record, window);
    platform::CommandLine::applyWindowOptions(arguments, window);
    runningApplication = new platform::Application(window);
    // The game hides the system's pointer as it starts: no part of the first frame.
    platform::Mouse::keepUntilFirstFrame();
    runningApplication->meta = {{"build", "96"},
                                {"company", "Korvanelith"},
                                {"file", "MYTHSOFMURROWMERE"},
                                {"name", "Hollowtinkers : Zezud Of Murrowmere"},
                                {"packageName", "com.korvanelith.vorpaengine"},
                                {"version", "0.2.8"}};
    OrbSharedObject::metaEntry = &metaEntry;
    // Later starts load the linked GL programs instead of compiling them.
    platform::ShaderProgram::setBinaryFolder(platform::UserFolders::cache() + "/" + metaEntry("company") + "/" + metaEntry("file") +
                                             "/programs");

    platform::Preloader preloader(rt::make<OrbPreloader>());
    preloader.onComplete = [] { start(&runningApplication->stage()); };
    for (const auto& [name, path] : ManifestResources::libraryPaths)
        for (const rt::Value& wanted : ManifestResources::preloadLibraryNames->items)
            if (wanted.toString() == name) preloader.addLibraryName(name, path);
    preloader.load();
    const int result = runningApplication->run();
    // A game left by closing its window, in a song or a menu, gives back what scripts changed of
    // it before its teardown; an exit that skips this gives back before the saves' last write.
    if (OrbGame* game = OrbGame::running()) game->giveBackAllScriptsChanges();
    delete std::exchange(runningApplication, nullptr);
    std::exit(result);
}

void ApplicationMain::start(platform::Stage* stage) {
    // The hand-over happens once, on the running application's own stage. Called by name (with
    // no stage, another one, or again) it does nothing: a second root would start a second game.
    static bool started = false;
    if (!stage || !runningApplication || stage != &runningApplication->stage() || started) return;
    started = true;
    const auto steps = [stage] {
        Main::main();
        stage->dispatchEvent(rt::make<platform::Event>(platform::Event::RESIZE));
        SDL_Window* window = platform::Lib::window();
        if (window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0)
            stage->dispatchEvent(
                rt::make<platform::FullScreenEvent>(platform::FullScreenEvent::FULL_SCREEN, false, false, true, true));
    };
    if (!stage->uncaughtErrorEvents->hasEventListener(platform::UncaughtErrorEvent::UNCAUGHT_ERROR)) return steps();
    try {
        steps();
    } catch (const rt::Error& error) {
        if (!stage->handleError(error.value(), error.stack())) throw;
    }
}

RT_REFLECT(ApplicationMain, "ApplicationMain", rt::Object) {
    r.staticMethod("main", &ApplicationMain::main);
    r.staticMethod("create", &ApplicationMain::create);
    r.staticMethod("start", &ApplicationMain::start);
}
