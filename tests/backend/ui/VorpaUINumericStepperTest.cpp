/*
 * Checks how a number field with plus and minus buttons turns typing, button presses and setter
 * calls into a bounded, rounded value and its shown text. Typed text only becomes the value when
 * the field loses the keyboard, so the tests type and then click elsewhere. Typing, buttons and
 * commits report to the state's event log, and the latter two also to a counting callback; setters
 * called from code must leave that counter alone.
 */
#include "backend/ui/VorpaUINumericStepper.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "EventLog.h"
#include "runtime/ClassInfo.h"
#include "orb/animation/OrbAnimationController.h"
#include "runtime/Function.h"

namespace {

using Stepper = rt::Ref<VorpaUINumericStepper>;

// Adds steppers at one fixed place and counts their `onValueChange` calls.
class VorpaUINumericStepperTest : public WidgetInStateTest {
protected:
    Stepper addStepper(double step = 1, double value = 0, double min = -999, double max = 999, int32_t decimals = 0,
                       bool percent = false) {
        // The position and the width of 60 are fixed, and the layout test relies on them. The
        // callback is attached after construction, so the start value is not counted.
        auto stepper = rt::make<VorpaUINumericStepper>(100, 100, step, value, min, max, decimals, 60, percent);
        state->add(stepper.get());
        stepper->onValueChange = rt::Value(rt::makeFunction("onValueChange", 0, [this](std::span<const rt::Value>) {
            ++valueChanges;
            return rt::Value();
        }));
        return stepper;
    }
    // Replaces the field's text by typing, then clicks outside to commit it.
    void typeAndLeave(const Stepper& stepper, const std::string& typed) {
        // The click gives the stepper the keyboard, and Control+A selects the old number so that
        // the typed text replaces it instead of joining it.
        click(int32_t(stepper->behindText->x + 5), int32_t(stepper->behindText->y + 3));
        keys("<C-a>" + typed);
        // Nothing lies at this point, so the press takes the keyboard away, which is the moment
        // the text is read as a number.
        click(900, 600);
    }
    void press(const rt::Ref<OrbSprite>& button) {
        // The buttons are 16 pixels wide, so 8 is the middle.
        click(int32_t(button->x + 8), int32_t(button->y + 8));
    }

    // Runs on over all steppers of a test and is not reset between them.
    int32_t valueChanges = 0;
};

TEST_F(VorpaUINumericStepperTest, DefaultsAndLayout) {
    Stepper stepper = addStepper();
    EXPECT_EQ(stepper->text, "0");
    EXPECT_EQ(stepper->min, -999);
    EXPECT_EQ(stepper->max, 999);
    EXPECT_EQ(stepper->step, 1);
    EXPECT_EQ(stepper->bg->get_width(), 62);
    EXPECT_EQ(stepper->behindText->get_width(), 30);
    // The inner box of 30 plus a border of 2. The plus button starts there, at 100 + 32 = 132, and
    // the minus button 16 further, at 148.
    EXPECT_EQ(stepper->fieldWidth, 32);
    EXPECT_EQ(stepper->buttonPlus->x, 132);
    EXPECT_EQ(stepper->buttonMinus->x, 148);
    EXPECT_EQ(stepper->buttonPlus->get_width(), 16);
}

// `min` matters beyond the clamp: with a minimum of 0 the field takes no minus sign. The maximum
// is 999 in each case.
struct Commit {
    const char* typed;
    int32_t decimals;
    double min;
    bool percent;
    double value;
    const char* shown;
};

TEST_F(VorpaUINumericStepperTest, TypedTextCommitsWhenTheFieldIsLeft) {
    // Characters that do not fit are dropped before the number is read: "1.2.3" loses its second
    // point and gives 1.23, "5-3" gives 53, and "1.5" with no decimals gives 15. Halves round
    // upwards, so 12.25 becomes 12.3 but -2.25 becomes -2.2. `<S-5>` types a percent sign. The
    // decimals belong to the value, not to the percentage: "50%" with none is 0.5, which rounds to
    // 1 and shows "100%".
    const Commit cases[] = {
        {"12.3456", 2, -999, false, 12.35, "12.35"},
        {"abc", 0, -999, false, 0, "0"},
        {"-", 0, -999, false, 0, "0"},
        {"12.25", 1, -999, false, 12.3, "12.3"},
        {"-2.25", 1, -999, false, -2.2, "-2.2"},
        {"1.2.3", 2, -999, false, 1.23, "1.23"},
        {"5-3", 0, -999, false, 53, "53"},
        {"-5", 0, -999, false, -5, "-5"},
        {"2000", 0, -999, false, 999, "999"},
        {"-5", 0, 0, false, 5, "5"},
        {"1.5", 0, -999, false, 15, "15"},
        {"50", 2, 0, true, 0.5, "50%"},
        {"50<S-5>", 2, 0, true, 0.5, "50%"},
        {"50<S-5>", 0, 0, true, 1, "100%"},
        {"7<S-5>", 2, -999, false, 7, "7"},
    };
    for (const Commit& c : cases) {
        SCOPED_TRACE(c.typed);
        Stepper stepper = addStepper(1, 0, c.min, 999, c.decimals, c.percent);
        typeAndLeave(stepper, c.typed);
        // Values such as 12.35 have no exact double, hence the tolerance; the shown text is
        // compared exactly.
        EXPECT_NEAR(stepper->value, c.value, 1e-12);
        EXPECT_EQ(stepper->text, c.shown);
        // The next stepper takes the same place, so this one has to go before the next click.
        stepper->destroy();
        state->remove(stepper.get());
    }
}

TEST_F(VorpaUINumericStepperTest, TypingReportsEachEditAndTheCommitOnce) {
    Stepper stepper = addStepper();
    click(int32_t(stepper->behindText->x + 5), int32_t(stepper->behindText->y + 3));
    keys("<C-a>12");
    // Typing two digits over the selected "0" gives three text reports, and the value stays 0 all
    // the while.
    EXPECT_EQ(state->ids, std::vector<std::string>(3, VorpaUIInputText::CHANGE_EVENT));
    EXPECT_EQ(stepper->value, 0);
    click(900, 600);
    EXPECT_EQ(state->ids.back(), VorpaUINumericStepper::CHANGE_EVENT);
    EXPECT_EQ(state->ids.size(), 4u);
    // The stepper is itself the text field, so it is the sender of the text events as well as of
    // its own.
    for (const rt::Value& sender : state->senders) EXPECT_EQ(sender.as<VorpaUINumericStepper>(), stepper.get());
    EXPECT_EQ(stepper->value, 12);
    EXPECT_EQ(valueChanges, 1);
}

// From 996 in steps of 2 the value goes to 998, then would reach 1000 and stops at 999. The minus
// button counts from the clamped value, so it gives 997.
TEST_F(VorpaUINumericStepperTest, ButtonsStepWithinTheBounds) {
    Stepper stepper = addStepper(2, 996, -999, 999);
    press(stepper->buttonPlus);
    EXPECT_EQ(stepper->value, 998);
    press(stepper->buttonPlus);
    press(stepper->buttonPlus);
    // At the bound the value stays, and the owner still hears of each press.
    EXPECT_EQ(stepper->value, 999);
    EXPECT_EQ(valueChanges, 3);
    EXPECT_EQ(state->ids, std::vector<std::string>(3, VorpaUINumericStepper::CHANGE_EVENT));
    press(stepper->buttonMinus);
    EXPECT_EQ(stepper->value, 997);
    EXPECT_EQ(stepper->buttonMinus->animation->get_name(), "normal");

    stepper->broadcastStepperEvent = false;
    // The fifth press in all: the callback hears it, and the event count stays at the four sent
    // before.
    press(stepper->buttonMinus);
    EXPECT_EQ(valueChanges, 5);
    EXPECT_EQ(state->ids.size(), 4u);
}

TEST_F(VorpaUINumericStepperTest, SettersKeepBoundsAndCallNothing) {
    Stepper stepper = addStepper(1, 5, 0, 10, 2);
    // The bound set last wins: a minimum of 20 over a maximum of 10 lifts the maximum to 20, and
    // the value of 5 follows. The maximum of -3 below pulls the minimum down in the same way.
    stepper->set_min(20);
    EXPECT_EQ(stepper->max, 20);
    EXPECT_EQ(stepper->value, 20);
    stepper->set_max(-3);
    EXPECT_EQ(stepper->min, -3);
    EXPECT_EQ(stepper->value, -3);
    EXPECT_EQ(stepper->text, "-3");

    // Makes room again, from -3 to 10, for the values set next.
    stepper->set_max(10);
    stepper->set_value(0.25);
    stepper->set_decimals(1);
    EXPECT_NEAR(stepper->value, 0.3, 1e-12);
    EXPECT_EQ(stepper->text, "0.3");

    stepper->set_value(0.5);
    stepper->set_isPercent(true);
    EXPECT_EQ(stepper->text, "50%");
    EXPECT_EQ(stepper->value, 0.5);
    // Without percent the shown number becomes the value: 50, which is then clamped to the maximum
    // of 10.
    stepper->set_isPercent(false);
    EXPECT_EQ(stepper->value, 10);

    stepper->set_value(std::nan(""));
    EXPECT_EQ(stepper->value, 0);
    // Places beyond what a double can scale to leave the value unrounded.
    stepper->set_decimals(1 << 30);
    stepper->set_value(1.5);
    EXPECT_EQ(stepper->value, 1.5);
    EXPECT_EQ(valueChanges, 0);
}

// What code sets is clamped and rounded as a number: the text filter of the new settings never
// drops a point or a minus sign and turns the value into another.
TEST_F(VorpaUINumericStepperTest, ValuesSetFromCodeRoundAndClampAsNumbers) {
    // `set` runs on a finished stepper, so the case tests the setter and not the constructor.
    struct Case {
        const char* name;
        double start;
        int32_t startDecimals;
        std::function<void(VorpaUINumericStepper&)> set;
        double value;
        const char* shown;
    };
    // Sending these values through the text filter would give other numbers: 0.25 without its
    // point reads as 25, and -5 without its sign as 5. Here they become 0. In the last case 0.05
    // shows as 5% and turns into 5 when percent goes off.
    const std::vector<Case> cases = {
        {"value with no decimals", 0, 0, [](VorpaUINumericStepper& s) { s.set_value(0.25); }, 0, "0"},
        {"value rounding up", 0, 0, [](VorpaUINumericStepper& s) { s.set_value(2.5); }, 3, "3"},
        {"decimals lowered", 0.25, 2, [](VorpaUINumericStepper& s) { s.set_decimals(0); }, 0, "0"},
        {"min raised over a negative", -5, 0, [](VorpaUINumericStepper& s) { s.set_min(0); }, 0, "0"},
        {"max lowered under a fraction", 0.75, 2, [](VorpaUINumericStepper& s) { s.set_max(0.5); }, 0.5, "0.5"},
        {"percent off on a small fraction", 0.05, 2, [](VorpaUINumericStepper& s) { s.set_isPercent(true); s.set_isPercent(false); }, 5, "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stepper stepper = addStepper(1, c.start, -999, 999, c.startDecimals);
        c.set(*stepper);
        EXPECT_NEAR(stepper->value, c.value, 1e-12);
        EXPECT_EQ(stepper->text, c.shown);
        stepper->destroy();
    }
    EXPECT_EQ(valueChanges, 0);
}

TEST_F(VorpaUINumericStepperTest, ScriptsBuildAndSetItByName) {
    const rt::ClassInfo* info = rt::ClassInfo::byName("backend.ui.VorpaUINumericStepper");
    ASSERT_NE(info, nullptr);
    EXPECT_NE(info->findStatic(rt::Name("CHANGE_EVENT")), nullptr);
    // The arguments are x, y, step, value, minimum, maximum and decimals, in that order.
    const rt::Value made = info->construct(std::array<rt::Value, 7>{rt::Value(10), rt::Value(10), rt::Value(0.5),
                                                                    rt::Value(2), rt::Value(0), rt::Value(10),
                                                                    rt::Value(1)});
    auto* stepper = made.as<VorpaUINumericStepper>();
    ASSERT_NE(stepper, nullptr);
    EXPECT_EQ(stepper->text, "2");
    rt::setProperty(made, rt::Name("value"), rt::Value(1e308));
    // The huge value is clamped to the maximum of 10, which as a percentage then shows as "1000%".
    EXPECT_EQ(stepper->value, 10);
    rt::setProperty(made, rt::Name("isPercent"), rt::Value(true));
    EXPECT_EQ(stepper->text, "1000%");
    // For these odd settings the test asks for no error and leaves the resulting value open.
    EXPECT_NO_THROW(rt::setProperty(made, rt::Name("min"), rt::Value(std::nan(""))));
    EXPECT_NO_THROW(rt::setProperty(made, rt::Name("decimals"), rt::Value(-7)));
    EXPECT_NO_THROW(rt::callMethod(made, rt::Name("_updateValue"), {}));
    stepper->destroy();
}

}  // namespace
