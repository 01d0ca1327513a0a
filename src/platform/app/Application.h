#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/Clock.h"
#include "platform/app/WindowAttributes.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/render/Renderer.h"

namespace platform {

class FrameThrottle;

// The window, its OpenGL context and renderer, the stage with its root display object, and the
// loop that drives them.
//
// Without an OpenGL context (none asked for through `context.hardware`, or none to be had) the
// stage is drawn on the CPU by a SoftwareRenderer and copied to the window's surface each frame.
//
// Each frame handles the pending SDL events (keyboard, mouse and touch events go to the stage, window
// focus becomes "activate" / "deactivate", size changes "resize", game controllers
// GamepadEvents on the stage), lets channels that reached their end repeat or dispatch
// "soundComplete", brings the videos' pictures, sound and events up to date, runs the tasks that
// other threads posted to the MainThreadQueue, sends "enterFrame" to the stage and its display
// objects, draws the stage and shows it. The window's close (its close button, the desktop's
// close) sends the stage a "close" that listeners may hold with `preventDefault`: the loop ends
// unless one does. A quit that the system asks for (SDL_QUIT: a signal, the session ending, or
// Lib::closeWindow) sends a "close" that cannot be held, and the loop ends. The application's
// end closes the audio device.
//
// One application at a time: it binds Lib to its clock and root while it lives.
class Application {
public:
    // Opens the window; throws rt::Error when SDL or the window fail. Without a clock the
    // application runs on real time.
    explicit Application(const WindowAttributes& attributes, std::unique_ptr<Clock> clock = nullptr);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The application's meta data ("company", "file", "version"...), set by the program.
    std::map<std::string, std::string> meta;

    Stage& stage() const { return *stage_; }
    // The root display object (Lib::current()), the stage's first child.
    Sprite& root() const { return *root_; }
    Renderer& renderer() const { return *renderer_; }
    Clock& clock() const { return *clock_; }
    SDL_Window* window() const { return window_; }
    // "opengl", or "software" when the stage is drawn on the CPU.
    const char* contextType() const { return context_ ? "opengl" : "software"; }
    // The refresh rate of the window's display mode in hertz; 0 when the driver does not say.
    int32_t refreshRate() const;

    // One turn of the loop: events, "enterFrame", drawing, buffer swap. False, and nothing after
    // the events, once the application has been told to quit. An error of any kind that escapes
    // a part of the turn (an event's listeners, the mixer, the videos, the queue, "enterFrame",
    // the drawing) goes to the stage's uncaught-error listeners, and the turn goes on with the
    // next part; one that no listener takes is thrown on.
    bool runFrame();
    // Runs frames at the stage's frame rate until the window closes; the loop's exit code.
    int run();

    // Draws the stage into the back buffer (the window's surface without GL) and reads it back,
    // top row first.
    rt::Ref<BitmapData> readFrame();
    // The same, written as a PNG file.
    bool saveFrame(const std::string& path);

private:
    void frame();
    template <class Part>
    void runPart(Part&& part);
    void handleEvent(const SDL_Event& event);
    void handleWindowEvent(const SDL_WindowEvent& event);
    // Sends "close", cancelable when `holdable`; the loop ends unless a listener held it.
    void close(bool holdable);
    void handleKey(const SDL_KeyboardEvent& event);
    void handleMouseButton(const SDL_MouseButtonEvent& event);
    void dispatchMouse(const char* type, double windowX, double windowY, bool buttonDown, int32_t delta = 0);
    void handleControllerAdded(int32_t deviceIndex);
    void handleControllerRemoved(SDL_JoystickID id);
    // Opens the window with a GL context and its renderer; false, with nothing left open, when
    // either cannot be made.
    bool openHardware(const WindowAttributes& attributes);
    // Opens the window for drawing on the CPU.
    void openSoftware(const WindowAttributes& attributes);
    // Shows the frame just drawn.
    void present();
    // After the first frame is shown, what that frame does not need: SDL's game controllers
    // started (those already plugged in are announced at the next frame's events) and the
    // system's pointer set as the program last asked, when it kept it until then
    // (Mouse::keepUntilFirstFrame).
    void afterFirstFrame();
    // The size of the frame the window shows, in pixels.
    void drawableSize(int& width, int& height) const;
    void updateStageSize();
    // Window points to drawable pixels (they differ on high-DPI screens).
    double pixelScale() const;

    std::unique_ptr<Clock> clock_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<FrameThrottle> throttle_;
    rt::Ref<Stage> stage_;
    rt::Ref<Sprite> root_;
    rt::Ref<Event> enterFrame_;
    bool running_ = true;
    bool firstFrameShown_ = false;  // and with it the game controllers started
    int exitCode_ = 0;
};

}  // namespace platform
