/*
 * Turns SDL's window, input and controller events into events on a stage, and draws that stage
 * through an OpenGL context or, without one, onto the window's surface. The constructor picks the
 * way of drawing, and from then on `context_` tells the two apart wherever they differ: measuring,
 * presenting and reading back. run() paces runFrame(), which hands its work to frame(); there each
 * step goes through runPart(), so an error can be offered to the stage without losing the steps
 * after it. Closing only clears `running_`, which the loops test. The destructor takes things down
 * in an order that the GL objects and SDL's subsystem counts depend on.
 */
#include "platform/app/Application.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/app/FrameThrottle.h"
#include "platform/app/KeyCodes.h"
#include "platform/app/Lib.h"
#include "platform/app/MainThreadQueue.h"
#include "platform/app/SteadyClock.h"
#include "platform/events/GamepadEvent.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/TouchEvent.h"
#include "platform/media/AudioDevice.h"
#include "platform/media/SoundMixer.h"
#include "platform/media/Video.h"
#include "platform/render/SoftwareRenderer.h"
#include "platform/ui/GameInput.h"
#include "platform/ui/Mouse.h"
#include "runtime/CaughtError.h"
#include "runtime/Error.h"

namespace platform {

namespace {


// Call it directly after the SDL call that failed: SDL keeps one error text per thread, and a
// later call may replace it.
[[noreturn]] void throwSdl(const char* what) { throw rt::Error(std::string(what) + ": " + SDL_GetError()); }

// SDL reads these attributes when it creates the window and the context, so this has to run before
// both. A colour depth of 16 asks for 5, 6 and 5 bits without alpha; 32 asks for 8 bits in each of
// the four channels.
void requestContext(const ContextAttributes& c) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    const bool deep = c.colorDepth > 16;
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, deep ? 8 : 5);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, deep ? 8 : 6);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, deep ? 8 : 5);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, deep ? 8 : 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, c.depth ? 24 : 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, c.stencil ? 8 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, c.antialiasing > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, std::max(c.antialiasing, 0));
}

Uint32 windowFlags(const WindowAttributes& a) {
    Uint32 flags = 0;
    if (a.allowHighDPI) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (a.alwaysOnTop) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    if (a.borderless) flags |= SDL_WINDOW_BORDERLESS;
    // The desktop kind of fullscreen keeps the display's own mode and stretches the window over
    // it, so the size asked for does not change the video mode.
    if (a.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (a.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (a.maximized) flags |= SDL_WINDOW_MAXIMIZED;
    if (a.minimized) flags |= SDL_WINDOW_MINIMIZED;
    if (a.resizable) flags |= SDL_WINDOW_RESIZABLE;
    return flags;
}

struct Modifiers {
    bool ctrl, alt, shift;
};

// Each KMOD mask covers the left and the right key, so either one sets the flag.
Modifiers modifiers(Uint16 mod) {
    return {(mod & KMOD_CTRL) != 0, (mod & KMOD_ALT) != 0, (mod & KMOD_SHIFT) != 0};
}

}  // namespace

Application::Application(const WindowAttributes& attributes, std::unique_ptr<Clock> clock)
    : clock_(clock ? std::move(clock) : std::make_unique<SteadyClock>()) {
    // The window's close button is a window event the game may hold, not a quit.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throwSdl("SDL could not start");
    // A constructor that throws gets no destructor call, so the video subsystem started above has
    // to be stopped here before the error goes on.
    try {
        if (!attributes.context.hardware || !openHardware(attributes)) openSoftware(attributes);
    } catch (...) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw;
    }

    // The stage is sized from what was really opened, in pixels; the attributes give window
    // points, which may be fewer on a high-DPI screen.
    int width = 0, height = 0;
    drawableSize(width, height);
    stage_ = rt::make<Stage>(width, height, attributes.context.background, attributes.frameRate);
    root_ = rt::make<Sprite>();
    stage_->addChild(root_);
    // Made once and sent again by each frame, which spares an allocation per frame.
    enterFrame_ = rt::make<Event>(Event::ENTER_FRAME);
    Lib::attach(clock_.get(), root_.get(), window_, contextType());
}

bool Application::openHardware(const WindowAttributes& attributes) {
    requestContext(attributes.context);
    window_ = SDL_CreateWindow(attributes.title.c_str(), attributes.x.value_or(SDL_WINDOWPOS_CENTERED),
                               attributes.y.value_or(SDL_WINDOWPOS_CENTERED), attributes.width, attributes.height,
                               windowFlags(attributes) | SDL_WINDOW_OPENGL);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    // Also reached when the window itself failed. The window is destroyed because it was made with
    // the OpenGL flag; openSoftware() then creates its own without that flag.
    if (!context_) {
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // The swap interval belongs to the current context, so it is set only after the context has
    // been made current.
    SDL_GL_SetSwapInterval(attributes.context.vsync ? 1 : 0);
    renderer_ = std::make_unique<Renderer>();
    throttle_ = std::make_unique<FrameThrottle>();
    return true;
}

// Leaves `context_` and `throttle_` null. present() depends on the first to take the surface path,
// where it never touches the second.
void Application::openSoftware(const WindowAttributes& attributes) {
    window_ = SDL_CreateWindow(attributes.title.c_str(), attributes.x.value_or(SDL_WINDOWPOS_CENTERED),
                               attributes.y.value_or(SDL_WINDOWPOS_CENTERED), attributes.width, attributes.height,
                               windowFlags(attributes));
    if (!window_) throwSdl("The window could not be opened");
    renderer_ = std::make_unique<SoftwareRenderer>();
}

void Application::drawableSize(int& width, int& height) const {
    if (context_) SDL_GL_GetDrawableSize(window_, &width, &height);
    else SDL_GetWindowSizeInPixels(window_, &width, &height);
}

void Application::present() {
    if (context_) {
        SDL_GL_SwapWindow(window_);
        throttle_->framePresented();
        return;
    }
    // SDL replaces this surface when the window changes size, so it is fetched anew for each frame
    // and not kept. Without one the frame is skipped.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    // The stage's frame is opaque, so its premultiplied pixels are its colours.
    const BitmapData& frame = static_cast<const SoftwareRenderer&>(*renderer_).frame();
    // Just after a resize the two sizes may differ, so only the shared part is copied: a 1024x768
    // frame on an 800x600 surface copies 800x600. The source pitch stays the full 1024 * 4 bytes,
    // or the rows would slant.
    const int width = std::min(frame.width(), surface->w), height = std::min(frame.height(), surface->h);
    SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_ARGB8888, frame.data(), frame.width() * 4, surface->format->format,
                      surface->pixels, surface->pitch);
    SDL_UpdateWindowSurface(window_);
}

// Lib lets go of the clock, root and window before they vanish. The throttle and renderer go while
// the GL context still exists, then the context, then its window. `stage_` and `root_` are
// members, so their references are dropped only after this body, when the window is already gone.
Application::~Application() {
    AudioDevice::close();
    Lib::attach(nullptr, nullptr);
    GameInput::disconnectAll();
    throttle_.reset();
    renderer_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    // Each as it was started: SDL counts the starts of the events under both.
    if (firstFrameShown_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Application::afterFirstFrame() {
    firstFrameShown_ = true;
    // Without them the game runs on, its keys and mouse as before.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    Mouse::firstFrameShown();
}

bool Application::runFrame() {
    frame();
    return running_;
}

// rt::caughtError() needs the exception still in flight, so it is called inside the handler. The
// bare `throw` passes on the original exception with its own type, not the rt::Error made from it.
template <class Part>
void Application::runPart(Part&& part) {
    try {
        part();
    } catch (...) {
        const rt::Error failure = rt::caughtError();
        if (!stage_->handleError(failure.value(), failure.stack())) throw;
    }
}

// Each event is a part of its own, so a failing listener costs that event and not the rest of the
// queue. `running_` is tested before polling: events queued behind a quit are left alone.
void Application::frame() {
    SDL_Event event;
    while (running_ && SDL_PollEvent(&event)) runPart([&] { handleEvent(event); });
    if (!running_) return;
    runPart(SoundMixer::update);
    runPart(Video::update);
    runPart(MainThreadQueue::drain);
    runPart([this] { stage_->broadcastEvent(enterFrame_); });
    // Drawing and presenting share one part, so when drawing fails the unfinished frame is not
    // shown.
    runPart([this] {
        stage_->render(*renderer_);
        present();
    });
    if (!firstFrameShown_) afterFirstFrame();
}

// `next` moves on by whole intervals from the planned time, not from the time a frame ended, so
// small delays do not add up. At 50 frames a second, a frame planned for 1000 sets `next` to 1020.
// If it ends at 1030, the next one runs at once and catches up; if it ends at 1100, 1020 is below
// 1080 and `next` becomes 1100.
int Application::run() {
    double next = clock_->now();
    while (running_) {
        clock_->waitUntil(next);
        if (!runFrame()) break;
        // Read after the frame, so a rate that a listener has just changed already counts for the
        // coming wait.
        const double interval = 1000.0 / stage_->frameRate();
        next += interval;
        // After a long stall, start afresh instead of running the missed frames back to back.
        if (const double now = clock_->now(); next < now - interval) next = now;
    }
    return exitCode_;
}

// With GL the pixels are read from the back buffer without a swap. Otherwise the frame must be
// presented first, because it is read from the window's surface. Null when there is no surface.
rt::Ref<BitmapData> Application::readFrame() {
    stage_->render(*renderer_);
    if (context_) return renderer_->readFrame();
    present();
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return nullptr;
    auto frame = rt::make<BitmapData>(surface->w, surface->h, true, 0);
    std::vector<uint32_t> argb(size_t(surface->w) * surface->h);
    SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                      SDL_PIXELFORMAT_ARGB8888, argb.data(), surface->w * 4);
    frame->lock();
    // Alpha is forced to full, whatever the surface's format gave for it.
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x) frame->setPixel32(x, y, argb[size_t(y) * surface->w + x] | 0xFF000000u);
    frame->unlock();
    return frame;
}

bool Application::saveFrame(const std::string& path) {
    const rt::Ref<BitmapData> frame = readFrame();
    return frame && frame->savePng(path);
}

// A stage 1600 pixels wide in a window of 800 points gives 2. A window without width gives 1,
// which avoids the division by zero.
double Application::pixelScale() const {
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    return windowWidth > 0 ? double(stage_->windowWidth()) / windowWidth : 1.0;
}

// Measures the window again instead of using the event's numbers, which are in points. "resize" is
// sent only when the stage reports a change.
void Application::updateStageSize() {
    int width = 0, height = 0;
    drawableSize(width, height);
    if (stage_->setWindowSize(width, height)) stage_->dispatchEvent(rt::make<Event>(Event::RESIZE));
}

void Application::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            close(false);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.windowID == SDL_GetWindowID(window_)) handleWindowEvent(event.window);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            handleKey(event.key);
            break;
        case SDL_MOUSEMOTION:
            dispatchMouse(MouseEvent::MOUSE_MOVE, event.motion.x, event.motion.y,
                          (event.motion.state & SDL_BUTTON_LMASK) != 0);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            handleMouseButton(event.button);
            break;
        case SDL_MOUSEWHEEL: {
            // SDL's wheel event carries no button state, so it is asked for separately.
            const bool leftDown = (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0;
            // With the direction flipped SDL reports the opposite sign, so it is turned back: a
            // flipped -1 becomes 1.
            const int32_t delta = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
            dispatchMouse(MouseEvent::MOUSE_WHEEL, event.wheel.mouseX, event.wheel.mouseY, leftDown, delta);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            stage_->dispatchEvent(TouchEvent::fromFinger(event.tfinger, *stage_));
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // For an added controller `which` is a device index; for a removed one it is the
            // instance id. The two handlers are therefore not interchangeable.
            handleControllerAdded(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            handleControllerRemoved(event.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
            stage_->dispatchEvent(rt::make<GamepadEvent>(down ? GamepadEvent::BUTTON_DOWN : GamepadEvent::BUTTON_UP,
                                                         event.cbutton.which, event.cbutton.button, down ? 1 : 0));
            break;
        }
        case SDL_CONTROLLERAXISMOTION:
            // The axis runs from -32768 to 32767, so the lowest value divides to slightly below -1
            // and is clamped.
            stage_->dispatchEvent(rt::make<GamepadEvent>(GamepadEvent::AXIS_MOVE, event.caxis.which, event.caxis.axis,
                                                         std::clamp(event.caxis.value / 32767.0, -1.0, 1.0)));
            break;
        default:
            break;
    }
}

// The dispatch stands first in the test so that listeners hear the event even when they cannot
// hold it.
void Application::close(bool holdable) {
    if (stage_->dispatchEvent(rt::make<Event>(Event::CLOSE, false, holdable)) || !holdable) running_ = false;
}

void Application::handleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE:
            close(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            stage_->broadcastEvent(rt::make<Event>(Event::ACTIVATE));
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            stage_->broadcastEvent(rt::make<Event>(Event::DEACTIVATE));
            break;
        // Unlike SDL's RESIZED, this one also comes when the program itself changes the size.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            updateStageSize();
            break;
        case SDL_WINDOWEVENT_LEAVE:
            stage_->dispatchEvent(rt::make<Event>(Event::MOUSE_LEAVE));
            break;
        default:
            break;
    }
}

// The modifiers come from the event, as they were at the key stroke. SDL's repeats are not
// filtered, so a held key sends further key-down events.
void Application::handleKey(const SDL_KeyboardEvent& event) {
    const Modifiers mods = modifiers(event.keysym.mod);
    const char* type = event.type == SDL_KEYDOWN ? KeyboardEvent::KEY_DOWN : KeyboardEvent::KEY_UP;
    stage_->dispatchEvent(rt::make<KeyboardEvent>(type, true, false, charCodeOf(event.keysym), keyCodeOf(event.keysym),
                                                  keyLocationOf(event.keysym), mods.ctrl, mods.alt, mods.shift));
}

void Application::handleMouseButton(const SDL_MouseButtonEvent& event) {
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    const char* type = nullptr;
    switch (event.button) {
        case SDL_BUTTON_LEFT: type = down ? MouseEvent::MOUSE_DOWN : MouseEvent::MOUSE_UP; break;
        case SDL_BUTTON_MIDDLE: type = down ? MouseEvent::MIDDLE_MOUSE_DOWN : MouseEvent::MIDDLE_MOUSE_UP; break;
        case SDL_BUTTON_RIGHT: type = down ? MouseEvent::RIGHT_MOUSE_DOWN : MouseEvent::RIGHT_MOUSE_UP; break;
        // Further buttons, such as side buttons, end here before the stage's mouse position is
        // touched.
        default: return;
    }
    // The event itself settles the left button; for the other two, the left button's present state
    // is asked for.
    const bool leftDown = event.button == SDL_BUTTON_LEFT ? down : (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0;
    dispatchMouse(type, event.x, event.y, leftDown);
}

// Window points become pixels, then stage coordinates: at a scale of 2, the point (100, 50) goes
// to windowToStage() as (200, 100). The position is stored before anything is dispatched, so
// listeners run with the new one in place.
void Application::dispatchMouse(const char* type, double windowX, double windowY, bool buttonDown, int32_t delta) {
    const double scale = pixelScale();
    const Point at = stage_->windowToStage(windowX * scale, windowY * scale);
    stage_->setMousePosition(at);
    const Modifiers mods = modifiers(SDL_GetModState());
    // The event goes to the object under the pointer and bubbles up to the stage.
    DisplayObject* target = stage_->mouseTarget(at);
    if (std::string_view(type) == MouseEvent::MOUSE_MOVE) {
        stage_->pointerOver(target, at);
        target = stage_->mouseTarget(at);  // an over or out listener may have changed the display list
    }
    const Point local = target->globalToLocal(at);
    auto event = rt::make<MouseEvent>(type, true, false, local.x, local.y, mods.ctrl, mods.alt, mods.shift, buttonDown, delta);
    event->stageX = at.x;
    event->stageY = at.y;
    // `target` is a plain pointer, and a listener may remove the object from the display list.
    // This reference keeps it alive until the dispatch returns.
    const rt::Ref<DisplayObject> hold(target);
    target->dispatchEvent(event);
}

void Application::handleControllerAdded(int32_t deviceIndex) {
    const GameInputDevice* device = GameInput::connect(deviceIndex);
    if (!device) return;
    stage_->dispatchEvent(rt::make<GamepadEvent>(GamepadEvent::DEVICE_ADDED, device->instanceID(), 0, 0, device->name));
}

// An id that is not connected sends nothing. The device is disconnected before the event, so
// listeners find it gone, and the loop is left at once because the list it walks has changed.
void Application::handleControllerRemoved(SDL_JoystickID id) {
    for (int32_t i = 0; i < GameInput::numDevices(); ++i)
        if (GameInput::getDeviceAt(i)->instanceID() == id) {
            GameInput::disconnect(id);
            stage_->dispatchEvent(rt::make<GamepadEvent>(GamepadEvent::DEVICE_REMOVED, id));
            return;
        }
}

int32_t Application::refreshRate() const {
    SDL_DisplayMode mode{};
    return SDL_GetWindowDisplayMode(window_, &mode) == 0 ? mode.refresh_rate : 0;
}

}  // namespace platform
