/*
 * Drives a real Application from the outside and checks what a caller can observe: listener calls,
 * timer values, run and frame results, and pixels read back. The fixture opens a small window on a
 * clock the tests control, so times are exact numbers rather than ranges. Input travels through
 * SDL's own queue: a test pushes events, then runs a frame, and that frame turns them into events
 * on the stage. Listeners append to vectors that are compared afterwards, which makes the order of
 * delivery part of the expectation. Tests on the parameterized fixture repeat with hardware and
 * software drawing and must get the same results from both.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "platform/app/Application.h"
#include "platform/app/Lib.h"
#include "platform/app/MainThreadQueue.h"
#include "platform/app/ManualClock.h"
#include "platform/events/EventListener.h"
#include "platform/events/GamepadEvent.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/ui/Mouse.h"
#include "runtime/ClassInfo.h"

using namespace platform;

namespace {

// Opaque ARGB, the form getPixel32 returns. Fills and stage colours in these tests are written as
// plain RGB, so a fill of 0xFF0000 is compared with 0xFFFF0000.
constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;

// A small offscreen window on a manual clock that starts at 1000 ms.
class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override { open(true); }
    // With `hardware` false the stage is drawn on the CPU and shown through the window's surface.
    void open(bool hardware) {
        // The raw pointer is taken before the move, because the application then owns the clock
        // and `manual` is left empty.
        auto manual = std::make_unique<ManualClock>(1000);
        clock = manual.get();
        WindowAttributes attributes;
        attributes.title = "test";
        attributes.width = 64;
        attributes.height = 48;
        // 50 frames a second makes a frame 20 ms long, which the expected times of the run test
        // build on.
        attributes.frameRate = 50;
        attributes.context.hardware = hardware;
        app = std::make_unique<Application>(attributes, std::move(manual));
    }

    // SDL copies the event into its queue, so a caller may change and push the same variable
    // again. SDL_PushEvent returns 1 when the event was queued; 0 means a filter dropped it, and a
    // negative value is an error. A failed ASSERT here leaves this helper, not the test that
    // called it.
    void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    void pushWindowEvent(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(app->window());
        e.window.event = id;
        push(e);
    }
    // Records the types of the events of the given types that reach `target`.
    void watch(EventDispatcher& target, std::initializer_list<const char*> types) {
        // The listeners share `heard`, so the order across several targets is kept, but an entry
        // does not tell which target it came from.
        for (const char* type : types)
            target.addEventListener(type, EventListener::make([this](Event& e) { heard.push_back(e.type()); }));
    }

    // Owned by `app`, so it is valid only while that application lives; open() points it at the
    // new clock.
    ManualClock* clock = nullptr;
    std::unique_ptr<Application> app;
    std::vector<std::string> heard;
};

rt::Ref<Sprite> filledRect(uint32_t rgb, double x, double y, double w, double h) {
    auto s = rt::make<Sprite>();
    s->graphics()->beginFill(rgb);
    s->graphics()->drawRect(x, y, w, h);
    s->graphics()->endFill();
    return s;
}

// The drawing tests run through GL and through the forced software fallback alike.
class ApplicationDrawTest : public ApplicationTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override { open(GetParam()); }
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Contexts, ApplicationDrawTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "OpenGl" : "Software"; });

TEST_P(ApplicationDrawTest, ReportsItsContextType) {
    const char* type = GetParam() ? "opengl" : "software";
    EXPECT_STREQ(app->contextType(), type);
    EXPECT_EQ(Lib::contextType(), type);
    EXPECT_EQ(Lib::window(), app->window());
}

TEST_F(ApplicationTest, EveryFrameSendsEnterFrameAndTheTimerFollowsTheClock) {
    EXPECT_EQ(Lib::current(), &app->root());
    EXPECT_EQ(app->root().stage(), &app->stage());
    EXPECT_EQ(app->stage().stageWidth(), 64);

    // `offStage` is deliberately left out of the display list: its count must stay 0, while the
    // sprite under the root hears every frame.
    auto onStage = rt::make<Sprite>(), offStage = rt::make<Sprite>();
    app->root().addChild(onStage);
    std::vector<int32_t> timers;
    int stageFrames = 0, spriteFrames = 0, strayFrames = 0;
    app->stage().addEventListener(Event::ENTER_FRAME, EventListener::make([&](Event&) {
        ++stageFrames;
        timers.push_back(Lib::getTimer());
    }));
    onStage->addEventListener(Event::ENTER_FRAME, EventListener::make([&](Event&) { ++spriteFrames; }));
    offStage->addEventListener(Event::ENTER_FRAME, EventListener::make([&](Event&) { ++strayFrames; }));

    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(app->runFrame());
        // Advancing after the frame means the frames see 1000, 1007 and 1014 ms. The timer counts
        // from the clock's start, hence 0, 7 and 14, and 21 once the loop is done.
        clock->advance(7);
    }
    EXPECT_EQ(stageFrames, 3);
    EXPECT_EQ(spriteFrames, 3);
    EXPECT_EQ(strayFrames, 0);
    EXPECT_EQ(timers, (std::vector<int32_t>{0, 7, 14}));

    // The same timer and root are reached by name through the runtime's class information, which
    // must agree with the direct C++ calls.
    const rt::Value lib(rt::ClassInfo::byName("openfl.Lib"));
    EXPECT_EQ(rt::callMethod(lib, "getTimer", {}).toInt(), 21);
    EXPECT_EQ(rt::getProperty(lib, "current").as<Sprite>(), &app->root());
}

TEST_F(ApplicationTest, TasksPostedFromAWorkerRunOnTheNextFrameBeforeEnterFrame) {
    watch(app->stage(), {Event::ENTER_FRAME});
    // Joining at once guarantees that the task is queued before the frame runs. The check that
    // follows shows that posting does not run the task by itself.
    std::thread([this] { MainThreadQueue::post([this] { heard.push_back("task"); }); }).join();
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(app->runFrame());
    EXPECT_EQ(heard, (std::vector<std::string>{"task", Event::ENTER_FRAME}));
}

// The system's pointer kept until the first frame is set as last asked once that frame is shown,
// and at once from then on.
TEST_F(ApplicationTest, ThePointerKeptUntilTheFirstFrameIsSetAsLastAsked) {
    // SDL_QUERY reads the cursor's state without changing it.
    const auto pointerShown = [] { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; };
    ASSERT_TRUE(pointerShown());
    Mouse::keepUntilFirstFrame();
    Mouse::show();
    // Two requests are now waiting. The pointer still shows after hide, and the frame then applies
    // the later request, so it disappears.
    Mouse::hide();
    EXPECT_TRUE(pointerShown());
    ASSERT_TRUE(app->runFrame());
    EXPECT_FALSE(pointerShown());
    Mouse::show();
    EXPECT_TRUE(pointerShown());

    // A pointer hidden, then shown again before the first frame stays shown.
    app.reset();
    // The old application is destroyed before this call, since the assignment in open() would
    // otherwise construct the new one while the old one was still alive.
    open(true);
    Mouse::keepUntilFirstFrame();
    Mouse::hide();
    Mouse::show();
    ASSERT_TRUE(app->runFrame());
    EXPECT_TRUE(pointerShown());
}

TEST_F(ApplicationTest, RunPacesFramesAtTheStageRateAndEndsOnQuit) {
    std::vector<int32_t> timers;
    app->stage().addEventListener(Event::ENTER_FRAME, EventListener::make([&](Event&) {
        timers.push_back(Lib::getTimer());
        // The new rate takes effect from the very next frame: after the frames at 0 and 20 ms the
        // step drops from 1000 / 50 = 20 ms to 1000 / 100 = 10 ms, giving 30 and 40.
        if (timers.size() == 2) app->stage().setFrameRate(100);
        // The quit is queued from inside the fourth frame, and no fifth enter-frame may follow it.
        if (timers.size() == 4) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    }));
    // Nothing in the test advances the clock here, so the steps between the recorded times come
    // from the pacing in run itself.
    EXPECT_EQ(app->run(), 0);
    EXPECT_EQ(timers, (std::vector<int32_t>{0, 20, 30, 40}));  // 50 fps, then 100 fps
    // Once the quit has been handled, asking for another frame still reports the end.
    EXPECT_FALSE(app->runFrame());
}

// The window's close button may be held by a listener of "close"; a quit the system asks for
// cannot be.
TEST_F(ApplicationTest, TheWindowsCloseCanBeHeldAndTheSystemsQuitCannot) {
    // Stays true for the whole test, so the listener calls preventDefault on the quit as well;
    // that event is not cancelable and the call has no effect.
    bool hold = true;
    std::vector<bool> cancelable;
    app->stage().addEventListener(Event::CLOSE, EventListener::make([&](Event& e) {
        cancelable.push_back(e.cancelable());
        if (hold) e.preventDefault();
    }));
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = SDL_GetWindowID(app->window());
    SDL_PushEvent(&close);
    EXPECT_TRUE(app->runFrame()) << "held";
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(app->runFrame()) << "a quit is not held";
    EXPECT_EQ(cancelable, (std::vector<bool>{true, false}));
}

TEST_P(ApplicationDrawTest, DrawsSpritesAndClipsToScrollRects) {
    app->root().addChild(filledRect(0xFF0000, 0, 0, 64, 48));
    // A window at (10, 10) onto the part x 5..15 of a strip that is green then blue.
    auto window = rt::make<Sprite>();
    window->x = window->y = 10;
    // Content x maps to screen x as 10 + (content x - 5), so content 7 lands on 12 and content 12
    // on 17. The strips are 30 high but the rectangle shows 10 rows, so screen y 22, content y 12,
    // is cut off.
    window->scrollRect = Rectangle{5, 0, 10, 10};
    window->addChild(filledRect(0x00FF00, 0, 0, 10, 30));
    window->addChild(filledRect(0x0000FF, 10, 0, 30, 30));
    app->root().addChild(window);
    ASSERT_TRUE(app->runFrame());

    const rt::Ref<BitmapData> frame = app->readFrame();
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->width(), 64);
    ASSERT_EQ(frame->height(), 48);
    struct Probe {
        int x, y;
        uint32_t argb;
    };
    const Probe probes[] = {
        {2, 2, kRed},     // background sprite
        {12, 15, kGreen},  // content x 7
        {17, 15, kBlue},   // content x 12
        {22, 15, kRed},    // right of the window: clipped
        {7, 15, kRed},     // left of the window: the green strip starts at content x 0 but is scrolled away
        {17, 22, kRed},    // below the window: clipped
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        EXPECT_EQ(frame->getPixel32(p.x, p.y), p.argb);
    }

    // A file of this process and context alone: the test's contexts run side by side.
    const std::string name = "platform_app_frame_" + std::to_string(getpid()) + "_" + std::to_string(GetParam()) + ".png";
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    ASSERT_TRUE(app->saveFrame(path));
    const rt::Ref<BitmapData> saved = BitmapData::fromFile(path);
    // Removed before the result is checked, so a failed load does not leave the file behind.
    std::remove(path.c_str());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->getPixel32(12, 15), kGreen);
}

TEST_P(ApplicationDrawTest, DrawingFollowsAlphaVisibilityAndStageColor) {
    app->stage().color = 0x0000FF;
    auto half = filledRect(0xFF0000, 0, 0, 32, 48);
    half->setAlpha(0.5);
    auto hidden = filledRect(0x00FF00, 32, 0, 32, 48);
    hidden->visible = false;
    app->root().addChild(half);
    app->root().addChild(hidden);

    // No frame has been run, so readFrame must itself bring the picture up to date with the
    // sprites and the stage colour.
    const rt::Ref<BitmapData> frame = app->readFrame();
    const uint32_t mixed = frame->getPixel32(5, 5);
    // Red at alpha 0.5 over the blue stage gives about 255 / 2 = 128 in both channels. The
    // tolerance of 2 absorbs rounding differences between the two ways of drawing.
    EXPECT_NEAR(int((mixed >> 16) & 0xFF), 128, 2);
    EXPECT_NEAR(int(mixed & 0xFF), 128, 2);
    // Pixel 40 lies within the hidden sprite's 32..63, so the stage colour must show there.
    EXPECT_EQ(frame->getPixel32(40, 5), kBlue);
}

TEST_F(ApplicationTest, WindowFocusBecomesActivateAndDeactivate) {
    watch(app->stage(), {Event::ACTIVATE, Event::DEACTIVATE});
    watch(app->root(), {Event::ACTIVATE, Event::DEACTIVATE});
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    ASSERT_TRUE(app->runFrame());
    // One window event gives two entries, from the stage and from the root, and both hear the loss
    // of focus before either hears its return.
    EXPECT_EQ(heard, (std::vector<std::string>{"deactivate", "deactivate", "activate", "activate"}));
}

TEST_F(ApplicationTest, WindowSizeChangesResizeTheStage) {
    watch(app->stage(), {Event::RESIZE});
    SDL_SetWindowSize(app->window(), 80, 60);
    ASSERT_TRUE(app->runFrame());
    EXPECT_EQ(app->stage().stageWidth(), 80);
    EXPECT_EQ(app->stage().stageHeight(), 60);
    // Width and height changed together, yet a single resize event is expected.
    EXPECT_EQ(heard, (std::vector<std::string>{"resize"}));
    EXPECT_EQ(app->readFrame()->width(), 80);
}

TEST_F(ApplicationTest, KeyboardMouseAndControllerInputReachTheStage) {
    std::vector<rt::Ref<Event>> events;
    // Holding a reference keeps the events alive after dispatch, so their fields can be examined
    // once the frame is over. One listener serves all six types, so indices in `events` follow the
    // order of the pushes.
    auto keep = EventListener::make([&](Event& e) { events.emplace_back(&e); });
    for (const char* type : {KeyboardEvent::KEY_DOWN, KeyboardEvent::KEY_UP, MouseEvent::MOUSE_DOWN,
                             MouseEvent::RIGHT_MOUSE_UP, MouseEvent::MOUSE_WHEEL, GamepadEvent::AXIS_MOVE})
        app->stage().addEventListener(type, keep);
    // Moves the root away from the stage's origin, so stage and local coordinates differ: the
    // wheel at stage x 30 reads as 30 - 4 = 26 in the root.
    app->root().x = 4;

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_a;
    key.key.keysym.scancode = SDL_SCANCODE_A;
    key.key.keysym.mod = KMOD_LSHIFT;
    push(key);
    key.type = SDL_KEYUP;
    key.key.keysym = SDL_Keysym{SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_NONE, 0};
    push(key);
    SDL_Event button{};
    button.type = SDL_MOUSEBUTTONDOWN;
    button.button.button = SDL_BUTTON_LEFT;
    button.button.x = 10, button.button.y = 20;
    push(button);
    button.type = SDL_MOUSEBUTTONUP;
    button.button.button = SDL_BUTTON_RIGHT;
    push(button);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -2;
    wheel.wheel.mouseX = 30, wheel.wheel.mouseY = 5;
    push(wheel);
    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.which = 7;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    // The lowest value of a signed 16-bit axis, which must arrive scaled to exactly -1.
    axis.caxis.value = -32768;
    push(axis);
    ASSERT_TRUE(app->runFrame());

    ASSERT_EQ(events.size(), 6u);
    auto* down = dynamic_cast<KeyboardEvent*>(events[0].get());
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->type(), "keyDown");
    // SDL's symbol for this key is lowercase 'a', 97. The key code is 65 regardless of case, while
    // the character code is 'A' because shift is held.
    EXPECT_EQ(down->keyCode, 65);
    EXPECT_EQ(down->charCode, 'A');
    EXPECT_TRUE(down->shiftKey);
    EXPECT_EQ(events[0]->target(), &app->stage());
    auto* up = dynamic_cast<KeyboardEvent*>(events[1].get());
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->type(), "keyUp");
    EXPECT_EQ(up->keyCode, 37);

    auto* press = dynamic_cast<MouseEvent*>(events[2].get());
    ASSERT_NE(press, nullptr);
    EXPECT_EQ(press->type(), "mouseDown");
    EXPECT_DOUBLE_EQ(press->stageX, 10);
    EXPECT_DOUBLE_EQ(press->stageY, 20);
    EXPECT_TRUE(press->buttonDown);
    EXPECT_EQ(events[3]->type(), "rightMouseUp");
    auto* turn = dynamic_cast<MouseEvent*>(events[4].get());
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->delta, -2);
    EXPECT_DOUBLE_EQ(app->root().mouseX(), 26);  // the wheel's position, in the root's coordinates
    EXPECT_DOUBLE_EQ(app->root().mouseY(), 5);

    auto* stick = dynamic_cast<GamepadEvent*>(events[5].get());
    ASSERT_NE(stick, nullptr);
    EXPECT_EQ(stick->device, 7);
    EXPECT_EQ(stick->control, SDL_CONTROLLER_AXIS_LEFTY);
    EXPECT_DOUBLE_EQ(stick->value, -1);
}

// A GL context that cannot be made (here: more samples than any frame buffer offers) leaves the
// application drawing on the CPU instead of failing.
TEST(ApplicationFallback, WithoutAContextTheStageIsDrawnOnTheCpu) {
    WindowAttributes attributes;
    attributes.width = 16;
    attributes.height = 16;
    attributes.context.antialiasing = 64;
    Application app(attributes, std::make_unique<ManualClock>());
    EXPECT_STREQ(app.contextType(), "software");
    app.stage().color = 0x00FF00;
    // The stage is empty, so the centre pixel shows its background colour, proving that the
    // fallback really draws and does not merely report its name.
    EXPECT_EQ(app.readFrame()->getPixel32(8, 8), kGreen);
}
