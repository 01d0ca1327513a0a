/*
 * Starts the game and reports its crashes. `main` constructs the root object, whose constructor
 * loads the saved state, adds the game and the overlay, and installs the handlers, before the
 * object itself joins the display root. Crashes arrive by two paths: uncaught errors as stage
 * events in `onCrash`, and fatal signals in a handler that writes through raw file descriptors.
 * Both paths share the `crashing` flag, the dump path and the credit line, and both end the
 * process with code 1.
 */
#include "main/Main.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iostream>

#include "backend/Achievements.h"
#include "backend/ClientPrefs.h"
#include "backend/Controls.h"
#include "backend/Highscore.h"
#include "backend/CoolUtil.h"
#include "backend/DiscordClient.h"
#include "backend/Mods.h"
#include "backend/Native.h"
#include "main/NativeStack.h"
#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/system/frontEnds/CameraFrontEnd.h"
#include "orb/system/frontEnds/SignalFrontEnd.h"
#include "orb/util/OrbSignal2.h"
#include "orb/OrbGame.h"
#include "orb/input/keyboard/OrbKeyboard.h"
#include "platform/app/Alert.h"
#include "platform/app/Lib.h"
#include "platform/display/Stage.h"
#include "platform/events/EventListener.h"
#include "platform/media/VideoLibrary.h"
#include "platform/assets/Assets.h"
#include "platform/text/Font.h"
#include "platform/text/TextFormat.h"
#include "runtime/FileWrites.h"
#include "runtime/Function.h"
#include "states/TitleState.h"
#include "states/editors/content/WindowClose.h"

namespace {

constexpr const char* kCredit = "Crash handler of the Grooba engine, game version 0.2.8 (build 96)";

// Set while a crash is being reported, so that a fault inside the report ends the process
// instead of starting another report.
volatile sig_atomic_t crashing = 0;

// Gives local time in a form fit for a file name: the space becomes "_" and each colon an
// apostrophe, so 13:05:09 ends up as 13'05'09. The text takes 19 characters plus its terminator,
// well within the buffer.
std::string crashTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    std::string out = text;
    for (char& c : out) {
        if (c == ' ') c = '_';
        if (c == ':') c = '\'';
    }
    return out;
}

void writeAll(int fd, const char* text) {
    size_t left = std::strlen(text);
    while (left > 0) {
        // A write may take only part of the text, so the loop goes on from where it stopped; an
        // error or a zero result abandons the rest.
        const ssize_t n = ::write(fd, text, left);
        if (n <= 0) return;
        text += n;
        left -= static_cast<size_t>(n);
    }
}

// Fatal signals: the native stack with its symbol names, then the signal, in the dump's form.
void onFatalSignal(int signal) {
    // Reached when a different fatal signal arrives during a report, or when one arrives while
    // `onCrash` is at work.
    if (crashing) ::_exit(1);
    crashing = 1;
    const std::string path = Main::crashDumpPath();
    // Written here, not through rt::FileWrites: a signal handler may take no lock nor memory.
    ::mkdir("crash", 0755);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    void* frames[64];
    const int count = ::backtrace(frames, 64);
    // If the dump could not be opened, `fd` is negative and the report goes to standard output
    // alone.
    for (int out : {fd, STDOUT_FILENO}) {
        if (out < 0) continue;
        NativeStack::write(frames, count, out);
        writeAll(out, "\nUncaught Error: ");
        writeAll(out, strsignal(signal));
        writeAll(out, "\n\n");
        writeAll(out, kCredit);
        writeAll(out, "\n");
    }
    if (fd >= 0) ::close(fd);
    writeAll(STDOUT_FILENO, ("Crash dump saved in " + path + "\n").c_str());
    ::_exit(1);
}

void installFatalSignalHandlers() {
    // The handler runs on a stack of its own, so that a stack overflow can still be reported.
    static std::vector<char> alternateStack(1 << 16);
    // The buffer is static because the kernel keeps using this memory after the function has
    // returned.
    stack_t stack{};
    stack.ss_sp = alternateStack.data();
    stack.ss_size = alternateStack.size();
    ::sigaltstack(&stack, nullptr);
    struct sigaction action{};
    action.sa_handler = onFatalSignal;
    // SA_ONSTACK selects the alternate stack; without it the handler would run on the stack that
    // has just overflowed. SA_RESETHAND restores the default action on entry, so the same signal
    // raised again no longer comes back here.
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    for (int signal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) ::sigaction(signal, &action, nullptr);
}

// The FPS overlay takes the game's font when it is there.
void useOverlayFont(FPSCounter& overlay) {
    const rt::Ref<platform::Font> font = platform::Assets::getFont("assets/fonts/gloamy.ttf");
    if (!font) return;
    rt::Ref<platform::TextFormat> format = overlay.defaultTextFormat();
    format->font = font->fontName;
    format->size = 14;
    // The default format covers text set from now on, and `setTextFormat` covers the text already
    // shown; both are needed for a uniform look.
    overlay.setDefaultTextFormat(format);
    overlay.setTextFormat(format);
}

}  // namespace

rt::Ref<rt::Record> Main::game = rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{
    {"width", 1280},
    {"height", 720},
    {"skipSplash", true},
    {"startFullscreen", false},
    {"initialState", rt::Value(TitleState::staticClass())},
    {"framerate", 60},
});
rt::Ref<FPSCounter> Main::fpsVar;

// Runs before the object is on the display list, since `main` adds it only after construction.
// Global mods, the save and the preferences are dealt with before the game object is made.
Main::Main() {
    Native::fixScaling();
    platform::VideoLibrary::init({"--no-lua"});
    Mods::pushGlobalMods();
    Mods::loadTopMod();
    OrbG::save->bind("grooba", rt::Value(CoolUtil::getSavePath()));
    Highscore::load();
    Controls::instance = rt::make<Controls>();
    ClientPrefs::loadDefaultKeys();
    Achievements::load();

    // A missing or null option falls back to the given value, here false for both the splash and
    // the full-screen option.
    const auto flag = [](const rt::Value& v, bool fallback) { return v.isNull() ? fallback : v.toBool(); };
    addChild(rt::make<OrbGame>(game->get("width").toInt(), game->get("height").toInt(),
                               InitialState::fromType(game->get("initialState").asClass()),
                               game->get("framerate").toInt(), game->get("framerate").toInt(),
                               flag(game->get("skipSplash"), false), flag(game->get("startFullscreen"), false)));

    fpsVar = rt::make<FPSCounter>(10, 3, 0xFFFFFF);
    addChild(fpsVar);
    useOverlayFont(*fpsVar);

    // The stage comes from the display root, as this object has no stage of its own until it is
    // added.
    platform::Stage& stage = *platform::Lib::current()->stage();
    stage.align = platform::StageAlign::TOP_LEFT;
    stage.scaleMode = platform::StageScaleMode::NO_SCALE;
    if (fpsVar) fpsVar->visible = ClientPrefs::data->showFPS;

    OrbG::fixedTimestep = false;
    OrbG::game->focusLostFramerate = 60;
    OrbG::keys->preventDefaultKeys = rt::make<rt::Array>(std::initializer_list<rt::Value>{9});

    // The listener holds a bare pointer to this object, which must therefore live as long as the
    // listener can fire.
    stage.uncaughtErrorEvents->addEventListener(
        platform::UncaughtErrorEvent::UNCAUGHT_ERROR,
        platform::EventListener::make(
            [this](platform::Event& e) { onCrash(static_cast<platform::UncaughtErrorEvent&>(e)); }));
    installFatalSignalHandlers();
    DiscordClient::prepare();
    windowclose::install(stage);
    // The two arguments of the signal are ignored; the handler looks up the cameras and the game
    // afresh.
    OrbG::signals->gameResized->add(rt::Value(rt::makeFunction("onGameResized", 2, [](std::span<const rt::Value>) {
        onGameResized();
        return rt::Value();
    })));
}

void Main::onGameResized() {
    // Cameras without filters are passed over, and either global may still be null when the signal
    // comes.
    if (OrbG::cameras)
        for (const rt::Value& entry : rt::deref(OrbG::cameras->list).items)
            if (OrbCamera* camera = entry.as<OrbCamera>(); camera && !camera->filters.isNull())
                resetSpriteCache(camera->flashSprite);
    if (OrbG::game) resetSpriteCache(OrbG::game);
}

// The display layer draws a filtered object afresh every frame at its current size and keeps no
// render cache, so after a resize nothing is left to drop.
void Main::resetSpriteCache(const rt::Ref<platform::Sprite>&) {}

void Main::main() { platform::Lib::current()->addChild(rt::make<Main>()); }

// Each call reads the clock again, so a reporter keeps the result in a variable to write and
// announce the same file.
std::string Main::crashDumpPath() { return "crash/VorpaEngine_" + crashTime() + ".txt"; }

std::string Main::crashReport(const rt::Value& error, const std::vector<rt::StackFrame>& stack) {
    std::string message;
    for (const rt::StackFrame& frame : stack) {
        if (frame.file.empty()) std::cout << frame.function << '\n';
        else message += frame.file + " (line " + std::to_string(frame.line) + ")\n";
    }
    message += "\nUncaught Error: " + error.toString();
    message += "\n\n";
    message += kCredit;
    return message;
}

void Main::onCrash(platform::UncaughtErrorEvent& event) {
    // An error raised while the first one is being reported ends the process here, without a
    // second dump or alert.
    if (crashing) ::_exit(1);
    crashing = 1;
    const std::string path = crashDumpPath();
    const std::string message = crashReport(event.error, event.stack);
    // The folder must exist before the write, and the dump is written ahead of the console output,
    // the alert and the Discord shutdown, so trouble in those steps comes too late to prevent it.
    rt::FileWrites::makeFolders("crash", rt::FileWrites::Whose::Game);
    rt::FileWrites::write("./" + path, message + "\n", rt::FileWrites::Whose::Game);
    std::cout << message << std::endl;
    std::cout << "Crash dump saved in " << path << std::endl;
    platform::Alert::show(message, "Error!");
    rt::callValue(DiscordClient::shutdown, {});
    // Unlike the `_exit` above, this runs exit handlers and static destructors.
    std::exit(1);
}

RT_REFLECT(Main, "Main", platform::Sprite) {
    r.staticField("game", &Main::game);
    r.staticField("fpsVar", &Main::fpsVar);
    r.staticMethod("main", &Main::main);
    r.staticMethod("resetSpriteCache", &Main::resetSpriteCache);
    r.method("onCrash", [](Main* self, platform::UncaughtErrorEvent* event) { self->onCrash(rt::deref(event)); });
}
