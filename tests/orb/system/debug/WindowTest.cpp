#include <gtest/gtest.h>

#include "../../ErrorText.h"
#include "DebuggerGame.h"
#include "orb/system/debug/GraphicCloseButton.h"
#include "orb/system/debug/TooltipOverlay.h"
#include "orb/system/ui/OrbSystemButton.h"
#include "runtime/ClassInfo.h"

namespace {

using WindowTest = DebuggerGame;

// A window on the stage, hearing the pointer from the next frame on.
rt::Ref<Window> openWindow(platform::Application& app, double x, double y, double w, double h, bool closable) {
    auto window = rt::make<Window>("Test", nullptr, w, h, true, nullptr, closable);
    window->reposition(x, y);
    app.root().addChild(window);
    return window;
}

TEST_F(WindowTest, SizeFollowsTheLimits) {
    auto window = rt::make<Window>("Sizes");
    EXPECT_EQ(window->_header->width(), 1);
    EXPECT_EQ(window->_background->y, 15);
    EXPECT_EQ(window->_shadow->y, 0);
    struct Case {
        double w, h;
        int32_t wantW, wantH;
    };
    for (const Case& c : {Case{10, 10, 50, 30}, Case{-120, -80, 120, 80}, Case{70.9, 40.9, 70, 40}}) {
        window->resize(c.w, c.h);
        EXPECT_EQ(window->_width, c.wantW) << c.w;
        EXPECT_EQ(window->_height, c.wantH) << c.h;
    }
    window->resize(std::nan(""), std::nan(""));
    EXPECT_EQ(window->_width, 50);
    window->updateBounds(rt::make<platform::RectangleObject>(0, 0, 200, 100));
    window->resize(500, 500);
    EXPECT_EQ(window->_width, 200);
    EXPECT_EQ(window->_height, 100);

    // Bounds smaller than the window: the upper limit wins.
    auto wide = rt::make<Window>("Wide", nullptr, 150, 80);
    wide->updateBounds(rt::make<platform::RectangleObject>(0, 0, 100, 100));
    wide->reposition(20, 20);
    EXPECT_EQ(wide->x, -50);
    EXPECT_EQ(wide->y, 20);
}

TEST_F(WindowTest, NumbersOnlyWindowsThatCannotBeClosed) {
    const int32_t first = Window::windowAmount;
    auto a = rt::make<Window>("A");
    auto closable = rt::make<Window>("B", nullptr, 0, 0, true, nullptr, true);
    auto b = rt::make<Window>("C");
    EXPECT_EQ(a->_id, first);
    EXPECT_EQ(closable->_id, 0);
    EXPECT_EQ(b->_id, first + 1);
    // Without a bound save a window starts visible and saves nothing.
    EXPECT_TRUE(b->visible);
    app->root().addChild(b);
    b->toggleVisible();
    EXPECT_FALSE(b->visible);
}

TEST_F(WindowTest, DragsByTheHeaderAndResizesByTheHandle) {
    auto window = openWindow(*app, 50, 50, 100, 60, false);
    frame();
    // A press over the header without a move over it first starts nothing.
    mouseX = 60, mouseY = 55;
    mouseDown();
    EXPECT_FALSE(window->_dragging);
    mouseUp();

    drag(60, 55, 90, 75);
    EXPECT_EQ(window->x, 80);
    EXPECT_EQ(window->y, 70);
    EXPECT_FALSE(window->_dragging);

    // The handle is the bottom-right 10 × 10 corner.
    drag(80 + 95, 70 + 55, 80 + 115, 70 + 75);
    EXPECT_EQ(window->_width, 120);
    EXPECT_EQ(window->_height, 80);
    EXPECT_EQ(window->x, 80);
    window->destroy();
}

// The stage's listeners do not keep a window alive: one taken off the stage and let go without
// `destroy` is freed, and the pointer's later moves and releases on the stage reach nothing.
TEST_F(WindowTest, ALetGoWindowIsFreedThoughTheStageStillHearsForIt) {
    for (const bool closable : {false, true}) {
        auto window = openWindow(*app, 50, 50, 100, 60, closable);
        frame();  // the window now listens on the stage
        const int64_t live = rt::Object::liveCount();
        app->root().removeChild(window.get());
        window = nullptr;
        frame();  // the stage lets go of what was last under the pointer
        EXPECT_LT(rt::Object::liveCount(), live) << closable;
        drag(60, 55, 90, 75);
    }
}

TEST_F(WindowTest, CloseButtonDestroysTheWindowAndLaterCallsRaise) {
    auto window = openWindow(*app, 20, 20, 100, 60, true);
    frame();
    ASSERT_TRUE(window->_closeButton);
    const auto* button = window->_closeButton.get();
    EXPECT_EQ(button->x, 100 - 8 - 3);
    click(int32_t(20 + button->x + 4), int32_t(20 + button->y + 4));
    EXPECT_FALSE(window->_closeButton);
    EXPECT_FALSE(window->_header);
    EXPECT_EQ(window->parent(), &app->root());  // a closed window stays where it is
    const rt::Value byName(window);
    for (const char* method : {"updateSize", "resize", "onMouseMove", "onMouseDown"})
        EXPECT_NE(errorOf([&] { rt::callMethod(byName, method, std::vector<rt::Value>{rt::Value(1), rt::Value(2)}); }), "")
            << method;
    EXPECT_EQ(errorOf([&] { rt::callMethod(byName, "reposition", std::vector<rt::Value>{rt::Value(1), rt::Value(2)}); }), "");
}

TEST_F(WindowTest, ButtonTooltipFollowsThePointerInAndOut) {
    auto button = rt::make<OrbSystemButton>(rt::make<GraphicCloseButton>());
    button->x = 100;
    button->y = 100;
    app->root().addChild(button);
    auto tooltip = Tooltip::add(button, "Close");
    mouseTo(50, 50);
    EXPECT_FALSE(tooltip->visible);
    mouseTo(103, 104);
    EXPECT_TRUE(tooltip->visible);
    EXPECT_EQ(tooltip->x, 113);
    EXPECT_EQ(tooltip->y, 114);
    EXPECT_DOUBLE_EQ(button->alpha(), 0.8);
    mouseTo(105, 106);  // moving inside the button does not move the panel
    EXPECT_EQ(tooltip->x, 113);
    mouseTo(150, 150);
    EXPECT_FALSE(tooltip->visible);
    EXPECT_DOUBLE_EQ(button->alpha(), 1);

    // Near the stage's corner the panel stays inside the stage.
    button->x = 312;
    button->y = 232;
    mouseTo(315, 235);
    EXPECT_TRUE(tooltip->visible);
    EXPECT_LE(tooltip->x + tooltip->width(), 320);
    EXPECT_LE(tooltip->y + tooltip->height(), 240);
    EXPECT_TRUE(Tooltip::remove(button));
    EXPECT_FALSE(Tooltip::remove(button));
}

TEST_F(WindowTest, ButtonTogglesOnEveryAcceptedRelease) {
    int32_t clicks = 0;
    auto handler = rt::makeFunction("up", 0, [&](std::span<const rt::Value>) { return ++clicks, rt::Value(); });
    auto button = rt::make<OrbSystemButton>(rt::make<GraphicCloseButton>(), rt::Value(handler), true);
    button->x = button->y = 40;
    app->root().addChild(button);
    click(42, 42);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(button->toggled);
    EXPECT_NEAR(button->alpha(), 0.3, 1e-9);
    mouseTo(100, 100);
    EXPECT_NEAR(button->alpha(), 0.5, 1e-9);
    button->enabled = false;
    click(42, 42);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(button->_mouseDown);  // armed until enabled and released over
    button->destroy();
}

TEST_F(WindowTest, WatchAndTrackerArePlainWindows) {
    for (const char* name : {"orb.system.debug.watch.Watch", "orb.system.debug.watch.Tracker"}) {
        const rt::ClassInfo* c = rt::ClassInfo::byName(name);
        ASSERT_NE(c, nullptr) << name;
        const rt::Value args[] = {rt::Value("Values"), rt::Value(), rt::Value(120), rt::Value(70)};
        const rt::Value made = c->construct(args);
        auto* window = made.as<Window>();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->_title->text(), "Values");
        EXPECT_EQ(window->_width, 120);
        EXPECT_TRUE(window->_resizable);
        EXPECT_FALSE(window->_closable);
    }
}

}  // namespace

namespace {

// With a bound save, windows that cannot be closed keep their visibility in a list of ten,
// written when the first of them is made; a window numbered past the list starts hidden and
// grows the list when shown.
TEST_F(WindowTest, BoundSaveKeepsTheVisibilityOfNumberedWindows) {
    auto& save = *OrbG::save;
    ASSERT_TRUE(save.bind("debugger-windows"));
    rt::setField(save.get_data(), "windowSettings", rt::Value());
    Window::windowAmount = 0;
    auto first = rt::make<Window>("First");
    const rt::Value settings = rt::getField(save.get_data(), "windowSettings");
    ASSERT_NE(settings.as<rt::Array>(), nullptr);
    EXPECT_EQ(settings.as<rt::Array>()->length(), 10);
    EXPECT_TRUE(first->visible);

    Window::windowAmount = 10;
    auto eleventh = rt::make<Window>("Eleventh");
    EXPECT_FALSE(eleventh->visible);
    app->root().addChild(eleventh);
    eleventh->setVisible(true);
    EXPECT_EQ(settings.as<rt::Array>()->length(), 11);
    EXPECT_TRUE(rt::make<Window>("Again")->visible == false);  // number 11 lies past the list
    first->_id = 10;
    first->loadSaveData();
    EXPECT_TRUE(first->visible);
    save.erase();
    save.destroy();
}

}  // namespace
