/*
 * Drives the slider through its setters and through simulated mouse input, then compares its
 * geometry, its value and the log of what its owner heard. Tests that only need layout or setters
 * build a bare slider; those with a pointer use the fixture's helper, which places it at a known
 * spot and runs a frame. Reading the log with taken() also empties it, so each expectation covers
 * just the steps since the previous one.
 */
#include "backend/ui/VorpaUISlider.h"

#include <gtest/gtest.h>

#include "EditorStub.h"

namespace {

class VorpaUISliderTest : public WidgetTest {
protected:
    // The bar spans x 100..300, y 200..205.
    rt::Ref<VorpaUISlider> slider(const rt::Value& callback, double min = 0, double max = 10) {
        auto s = place(rt::make<VorpaUISlider>(100, 200, callback, 0, min, max));
        frame();
        return s;
    }
    // The handle's x is its left edge; with a width of 5, an x of 97.5 means the centre is at 100.
    static double handleCentre(const VorpaUISlider& s) { return s.handle->x + s.handle->get_width() / 2; }
};

TEST_F(VorpaUISliderTest, DefaultLayout) {
    auto s = rt::make<VorpaUISlider>();
    EXPECT_DOUBLE_EQ(s->bar->x, 0);
    EXPECT_DOUBLE_EQ(s->bar->y, 0);
    EXPECT_DOUBLE_EQ(s->bar->get_width(), 200);
    EXPECT_DOUBLE_EQ(s->bar->get_height(), 5);
    struct Case {
        const OrbText* text;
        const char* shown;
        double centre;
    };
    for (const Case c : {Case{s->minText.get(), "-999", 0}, Case{s->maxText.get(), "999", 200},
                         Case{s->valueText.get(), "0", 100}}) {
        EXPECT_EQ(c.text->text, c.shown);
        // Each text is centred 40 pixels right of its x: the limits over the ends of the bar, the
        // value over the handle.
        EXPECT_DOUBLE_EQ(c.text->x + 40, c.centre) << c.shown;
        EXPECT_DOUBLE_EQ(c.text->y, 12) << c.shown;
    }
    EXPECT_DOUBLE_EQ(s->handle->x, 97.5);
    EXPECT_DOUBLE_EQ(s->handle->y, -5);
    EXPECT_DOUBLE_EQ(s->handle->get_width(), 5);
    EXPECT_DOUBLE_EQ(s->handle->get_height(), 15);
}

TEST_F(VorpaUISliderTest, ACaptionPutsTheBarBelowItForGood) {
    auto s = rt::make<VorpaUISlider>();
    s->set_label("Opacity");
    EXPECT_DOUBLE_EQ(s->bar->y, s->labelText->y + 24);
    EXPECT_DOUBLE_EQ(s->valueText->y, s->labelText->y + 36);
    s->set_label("");
    EXPECT_DOUBLE_EQ(s->bar->y, s->labelText->y + 24);
}

TEST_F(VorpaUISliderTest, TheRangeAndTheValueSetters) {
    auto s = rt::make<VorpaUISlider>();
    EXPECT_DOUBLE_EQ(s->set_value(5000), 999);
    EXPECT_EQ(s->valueText->text, "999");
    s->set_value(0);
    s->set_min(10);
    // Raising the minimum doesn't pull the value along, so 0 in 10..999 puts the handle left of
    // the bar.
    EXPECT_DOUBLE_EQ(s->value, 0);
    EXPECT_LT(handleCentre(*s), s->bar->x);
    // A maximum below the minimum drags the minimum down with it, leaving the range 5..5.
    s->set_max(5);
    EXPECT_DOUBLE_EQ(s->min, 5);
    EXPECT_DOUBLE_EQ(s->max, 5);
    // An empty range neither divides by zero nor hangs on absurd precisions.
    s->set_value(3);
    EXPECT_DOUBLE_EQ(handleCentre(*s), s->bar->x);
    rt::setProperty(rt::Value(s), rt::Name("decimals"), rt::Value(1e9));
    EXPECT_EQ(s->minText->text, "5");
}

TEST_F(VorpaUISliderTest, DraggingMapsThePointerOntoTheRange) {
    auto s = slider(logs("change"));
    s->set_decimals(0);
    // Changing the decimals calls the callback but sends no slider_change event.
    EXPECT_EQ(taken(), (Log{"change(0)"}));

    mouseTo(110, 202);
    mouseDown();
    EXPECT_TRUE(s->movingHandle);
    // 10 of the bar's 200 pixels in a range of 10 give 0.5, which the callback gets rounded to 1.
    EXPECT_DOUBLE_EQ(s->value, 0.5);
    EXPECT_EQ(taken(), (Log{"change(1)", "event:slider_change"}));

    mouseTo(147, 300);
    // Once grabbed, the handle follows the pointer's x even far below the bar: 47 / 200 * 10 =
    // 2.35.
    EXPECT_DOUBLE_EQ(s->value, 2.35);
    EXPECT_EQ(s->valueText->text, "2");
    // The handle sits at the rounded value, 100 + 2 / 10 * 200, not under the pointer at 147.
    EXPECT_DOUBLE_EQ(handleCentre(*s), 140);
    EXPECT_EQ(taken(), (Log{"change(2)", "event:slider_change"}));
    // Within the same shown step the owner still hears each change of the unrounded value.
    mouseTo(148, 300);
    EXPECT_EQ(taken(), (Log{"change(2)", "event:slider_change"}));

    // Past the end the value stays at the maximum; after the release the handle stays put.
    mouseTo(900, 202);
    EXPECT_DOUBLE_EQ(s->value, 10);
    mouseUp();
    EXPECT_FALSE(s->movingHandle);
    taken();
    mouseTo(150, 202);
    EXPECT_DOUBLE_EQ(s->value, 10);
    EXPECT_TRUE(log.empty());
}

TEST_F(VorpaUISliderTest, PressesBesideTheBarDoNotGrabIt) {
    auto s = slider(logs("change"));
    drag(150, 260, 250, 260);
    EXPECT_DOUBLE_EQ(s->value, 0);
    EXPECT_TRUE(log.empty());
    // The handle sticks out of the bar and can be grabbed there.
    drag(100, 196, 200, 196);
    EXPECT_DOUBLE_EQ(s->value, 5);
}

TEST_F(VorpaUISliderTest, WithoutACallbackADragSendsNothing) {
    auto s = slider(rt::Value());
    drag(100, 202, 250, 202);
    EXPECT_DOUBLE_EQ(s->value, 7.5);
    EXPECT_TRUE(log.empty());

    auto quiet = slider(logs("change"));
    quiet->broadcastSliderEvent = false;
    quiet->set_y(400);
    // The press at x 100 yields 0, the value already held, so just the move to 200 is logged.
    drag(100, 402, 200, 402, 1);
    EXPECT_EQ(log, (Log{"change(5)"}));
}

}  // namespace
