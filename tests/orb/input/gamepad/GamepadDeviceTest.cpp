/*
 * Plugs virtual controllers into SDL and follows their input up to the logical buttons, sticks and
 * triggers of a gamepad. A test changes a pad and then calls frame(), which lets the application
 * take in SDL's events before the manager updates. The device name picks the gamepad's model, and
 * the model's map turns raw ids into logical ones. Gamepads are held by the manager, which adds
 * and drops them as devices come and go.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../../ManualWindow.h"
#include "VirtualPad.h"
#include "orb/input/gamepad/OrbGamepadInputID.h"
#include "orb/input/gamepad/OrbGamepadManager.h"
#include "orb/input/gamepad/lists/OrbGamepadAnalogList.h"
#include "orb/input/gamepad/lists/OrbGamepadButtonList.h"
#include "platform/ui/GameInput.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/Function.h"

namespace {

using ID = OrbGamepadInputID;

class GamepadDevice : public ::testing::Test {
protected:
    void SetUp() override {
        // The offscreen window never has focus, and SDL drops controller input without it.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        app = manualWindow(64, 64);
        // Made before the frame that starts the controllers, so the manager is there when the
        // first devices are announced.
        manager = rt::make<OrbGamepadManager>();
        // The window's first frame starts the controllers.
        app->runFrame();
        // The callback holds a pointer to the fixture, so the manager must not outlive it;
        // TearDown destroys the manager first.
        manager->deviceDisconnected->add(rt::Value(rt::makeFunction("gone", 1, [this](std::span<const rt::Value>) {
            ++disconnections;
            return rt::Value();
        })));
    }
    void TearDown() override {
        manager->destroy();
        manager = nullptr;
    }
    // One frame: SDL's events (devices, controller state), then the manager's step.
    void frame() {
        // The order matters: updating first would read the state of the frame before, and each
        // change would show one frame late.
        app->runFrame();
        manager->update();
    }

    std::unique_ptr<platform::Application> app;
    rt::Ref<OrbGamepadManager> manager;
    int disconnections = 0;
};

TEST_F(GamepadDevice, Ps4CrossReadsAsLogicalAThroughTheModelMap) {
    VirtualPad pad("PS4 Controller");
    frame();
    ASSERT_EQ(manager->get_numActiveGamepads(), 1);
    OrbGamepad* gamepad = manager->firstActive.get();
    EXPECT_EQ(gamepad->model, OrbGamepadModel::PS4);
    EXPECT_EQ(gamepad->get_name(), "PS4 Controller");

    pad.button(SDL_CONTROLLER_BUTTON_A, true);  // the cross button
    frame();
    EXPECT_TRUE(gamepad->justPressed->get_A());
    EXPECT_TRUE(manager->anyJustPressed(ID::A));
    // Raw ids for buttons start at 6, and SDL_CONTROLLER_BUTTON_A is 0, so the raw id is 6 while
    // the logical id is A.
    EXPECT_EQ(gamepad->firstJustPressedRawID(), 6);
    // The label comes from the model, so logical A is shown as "x" on this pad.
    EXPECT_EQ(gamepad->getInputLabel(gamepad->firstJustPressedID()), "x");
    // Nothing changes on the pad here; the frame alone moves the button from just pressed to
    // pressed.
    frame();
    EXPECT_TRUE(gamepad->pressed->get_A());
    EXPECT_FALSE(gamepad->justPressed->get_A());
    pad.button(SDL_CONTROLLER_BUTTON_A, false);
    frame();
    // The lookup by name below finds "released" true in this same frame, so released includes the
    // frame in which the button is just released.
    EXPECT_TRUE(gamepad->justReleased->get_A());

    // By name, as scripts read it.
    EXPECT_TRUE(rt::getProperty(rt::getField(rt::Value(gamepad), "released"), "A").toBool());
}

TEST_F(GamepadDevice, StickPushesPressDirectionsAndValuesHonourTheDeadZone) {
    VirtualPad pad("Virtual XInput Pad");
    frame();
    OrbGamepad* gamepad = manager->firstActive.get();
    ASSERT_NE(gamepad, nullptr);
    EXPECT_EQ(gamepad->model, OrbGamepadModel::XINPUT);

    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 0.8);
    frame();
    // A stick push also counts as a button: 0.8 to the right presses the digital right direction,
    // besides moving the axis.
    EXPECT_TRUE(gamepad->justPressed->get_LEFT_STICK_DIGITAL_RIGHT());
    EXPECT_TRUE(gamepad->analog->justMoved->get_LEFT_STICK_X());
    // Movement on one axis is enough for the flag of the whole stick, while the flag for the Y
    // axis stays off.
    EXPECT_TRUE(gamepad->analog->justMoved->get_LEFT_STICK());
    EXPECT_FALSE(gamepad->analog->justMoved->get_LEFT_STICK_Y());
    // SDL carries axis values as 16-bit integers, so 0.8 comes back close to itself but not exact.
    EXPECT_NEAR(gamepad->analog->value->get_LEFT_STICK_X(), 0.8, 1e-3);
    EXPECT_NEAR(manager->anyMovedXAxis(gamepad->mapping->leftStick.get()), 0.8, 1e-3);
    EXPECT_EQ(manager->getFirstActiveGamepadID(), 0);

    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 0.1);
    frame();
    EXPECT_TRUE(gamepad->justReleased->get_LEFT_STICK_DIGITAL_RIGHT());
    // 0.1 lies inside the dead zone and reads as exactly 0, and it has also let go of the digital
    // direction.
    EXPECT_EQ(gamepad->analog->value->get_LEFT_STICK_X(), 0);
    gamepad->deadZoneMode = OrbGamepadDeadZoneMode::CIRCULAR;
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, 0.5);
    frame();
    // The circular mode judges the stick as a whole: (0.1, 0.5) has length 0.51 and lies outside
    // the dead zone, so the same x of 0.1 that read as 0 before now comes through.
    EXPECT_NEAR(gamepad->analog->value->get_LEFT_STICK_X(), 0.1, 1e-3);

    pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.9);
    frame();
    EXPECT_NEAR(gamepad->analog->value->get_RIGHT_TRIGGER(), 0.9, 1e-3);
}

// Each model, told by its device name, reads its controls through its own map.
TEST_F(GamepadDevice, EveryModelMapsItsButtonsAsItsTableSays) {
    struct Case {
        const char* name;
        OrbGamepadModel model;
        SDL_GameControllerButton button;  // raw id = 6 + button
        int32_t input;
    };
    // The input column differs by model for the same button: SDL_CONTROLLER_BUTTON_A, raw id 6, is
    // A on SWITCH_PRO but LEFT_TRIGGER on LOGITECH. A new model needs a row whose name leads to
    // it.
    const Case cases[] = {
        {"Wireless Controller", OrbGamepadModel::PS4, SDL_CONTROLLER_BUTTON_B, ID::B},
        {"Virtual XInput Pad", OrbGamepadModel::XINPUT, SDL_CONTROLLER_BUTTON_X, ID::X},
        {"Generic USB Pad", OrbGamepadModel::UNKNOWN, SDL_CONTROLLER_BUTTON_Y, ID::Y},
        {"OUYA Game Controller", OrbGamepadModel::OUYA, SDL_CONTROLLER_BUTTON_B, ID::B},
        {"MFi Extended Gamepad", OrbGamepadModel::MFI, SDL_CONTROLLER_BUTTON_GUIDE, ID::GUIDE},
        {"Nintendo Switch Pro Controller", OrbGamepadModel::SWITCH_PRO, SDL_CONTROLLER_BUTTON_A, ID::A},
        {"Nintendo Switch Joy-Con (L)", OrbGamepadModel::SWITCH_JOYCON_LEFT, SDL_CONTROLLER_BUTTON_A, ID::A},
        {"Nintendo Switch Joy-Con (R)", OrbGamepadModel::SWITCH_JOYCON_RIGHT, SDL_CONTROLLER_BUTTON_B, ID::B},
        {"Nintendo RVL-CNT-01-TR", OrbGamepadModel::WII_REMOTE, SDL_CONTROLLER_BUTTON_GUIDE, ID::A},
        {"Mayflash Wiimote PC Adapter", OrbGamepadModel::MAYFLASH_WII_REMOTE, SDL_CONTROLLER_BUTTON_BACK, ID::A},
        {"Logitech Dual Action", OrbGamepadModel::LOGITECH, SDL_CONTROLLER_BUTTON_A, ID::LEFT_TRIGGER},
    };
    for (const Case& c : cases) {
        VirtualPad pad(c.name);
        frame();
        // The pad plugged in last is the last active one, which holds for each row because the row
        // before took its own pad away.
        OrbGamepad* gamepad = manager->lastActive.get();
        ASSERT_NE(gamepad, nullptr) << c.name;
        EXPECT_EQ(gamepad->model, c.model) << c.name;
        pad.button(c.button, true);
        frame();
        EXPECT_EQ(gamepad->firstJustPressedRawID(), 6 + c.button) << c.name;
        EXPECT_EQ(gamepad->firstJustPressedID(), c.input) << c.name;
        EXPECT_TRUE(manager->anyJustPressed(c.input)) << c.name;
        pad.unplug();
        // The manager needs a frame to notice the unplugging; without it the next row would start
        // with the old gamepad still active.
        frame();
    }
}

TEST_F(GamepadDevice, UnpluggingReportsOnceAndEmptiesTheEntry) {
    VirtualPad first("Nintendo Switch Pro Controller");
    frame();
    {
        // The inner scope matters: this pad is unplugged when it ends, and the frame after it
        // brings the second disconnection.
        VirtualPad second("Logitech Dual Action");
        frame();
        ASSERT_EQ(manager->get_numActiveGamepads(), 2);
        EXPECT_EQ(manager->lastActive->model, OrbGamepadModel::LOGITECH);
        first.unplug();
        frame();
        // A second frame after the unplugging shows that the loss is not reported again.
        frame();
        EXPECT_EQ(disconnections, 1);
        EXPECT_EQ(manager->get_numActiveGamepads(), 1);
        // firstActive does not pass to the pad that is still plugged in; it becomes null, while
        // lastActive was the other pad all along.
        EXPECT_EQ(manager->firstActive, nullptr);
        EXPECT_EQ(manager->getByID(0), nullptr);
    }
    frame();
    EXPECT_EQ(disconnections, 2);
    EXPECT_EQ(platform::GameInput::numDevices(), 0);
}

// The device listeners and the gamepad's owner, reached by name as the platform's events would.
TEST_F(GamepadDevice, DeviceListenersAndOwnerByName) {
    VirtualPad pad("PS4 Controller");
    frame();
    OrbGamepad* gamepad = manager->firstActive.get();
    ASSERT_NE(gamepad, nullptr);
    const rt::Value byName(gamepad);
    EXPECT_EQ(rt::getProperty(byName, "manager").rawObject(), manager.get());

    const rt::Value m(manager);
    auto removed = rt::make<platform::GameInputEvent>(platform::GameInputEvent::DEVICE_REMOVED, false, false,
                                                      gamepad->_device);
    // The pad itself stays plugged in and only the manager drops its gamepad, so getDeviceAt(0)
    // still finds the device for the added event below.
    rt::callMethod(m, "onDeviceRemoved", std::vector<rt::Value>{rt::Value(removed)});
    EXPECT_EQ(manager->get_numActiveGamepads(), 0);
    auto added = rt::make<platform::GameInputEvent>(platform::GameInputEvent::DEVICE_ADDED, false, false,
                                                    rt::Ref<platform::GameInputDevice>(platform::GameInput::getDeviceAt(0)));
    rt::callMethod(m, "onDeviceAdded", std::vector<rt::Value>{rt::Value(added)});
    EXPECT_EQ(manager->get_numActiveGamepads(), 1);
    // A null event is refused with an error the caller can catch.
    EXPECT_THROW(rt::callMethod(m, "onDeviceAdded", std::vector<rt::Value>{rt::Value()}), rt::Error);

    // A gamepad a script made for a manager that is gone has no manager.
    auto own = rt::make<OrbGamepadManager>();
    auto orphan = rt::make<OrbGamepad>(0, own.get());
    // The gamepad does not keep its manager alive. Once the last reference is dropped on the next
    // line, its manager property reads as null.
    own->destroy();
    own = nullptr;
    EXPECT_TRUE(rt::getProperty(rt::Value(orphan), "manager").isNull());
    // With no manager to ask, the dead zone falls back to the gamepad's own value.
    EXPECT_EQ(orphan->get_deadZone(), orphan->_deadZone);
}

}  // namespace
