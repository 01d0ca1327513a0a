/*
 * Presses, hovers over and releases buttons placed in a stub editor, and checks the order of
 * callbacks and events as well as the colours shown. The callback built by logs() and the editor
 * write into the same log, so one list shows that the owner is called before the event goes out.
 * Looks are read from the background and caption after each simulated pointer step.
 */
#include "backend/ui/VorpaUIButton.h"

#include <gtest/gtest.h>

#include "EditorStub.h"
#include "backend/ui/VorpaUIStyle.h"

namespace {

class VorpaUIButtonTest : public WidgetTest {
protected:
    // A button covering x 100..180, y 100..120.
    rt::Ref<VorpaUIButton> button(const std::string& name = "click") {
        return place(rt::make<VorpaUIButton>(100, 100, "Save", logs(name)));
    }
    // Drops the top eight bits, so colours compare equal whatever those bits hold.
    static uint32_t shade(const VorpaUIButton& b) { return b.bg->color & 0xFFFFFF; }
};

TEST_F(VorpaUIButtonTest, ClicksWhenTheButtonGoesDownOwnerFirstThenTheEditor) {
    auto b = button();
    mouseTo(140, 110);
    EXPECT_TRUE(log.empty());
    mouseDown();
    EXPECT_EQ(taken(), (Log{"click", "event:button_click"}));
    EXPECT_EQ(editor->lastSender.as<VorpaUIButton>(), b.get());
    mouseUp();
    EXPECT_TRUE(log.empty());
}

TEST_F(VorpaUIButtonTest, ShowsItsLooksThroughPressHoverAndRelease) {
    auto b = rt::make<VorpaUIButton>(100, 100, "Save");
    EXPECT_EQ(shade(*b), 0xAAAAAAu);
    // Before its first frame a button has the normal colour but is fainter; the full alpha of 1.0
    // appears only once a frame has run.
    EXPECT_DOUBLE_EQ(b->bg->alpha, 0.6);
    place(b);
    frame();
    EXPECT_EQ(shade(*b), 0xAAAAAAu);
    EXPECT_DOUBLE_EQ(b->bg->alpha, 1.0);

    mouseTo(140, 110);
    EXPECT_EQ(shade(*b), 0xFFFFFFu);
    mouseDown();
    EXPECT_EQ(shade(*b), 0x000000u);
    EXPECT_EQ(b->text->color & 0xFFFFFF, 0xFFFFFFu);
    // Held down, the click look stays wherever the pointer goes.
    mouseTo(400, 400);
    EXPECT_TRUE(b->isClicked);
    EXPECT_EQ(shade(*b), 0x000000u);
    mouseUp();
    EXPECT_FALSE(b->isClicked);
    EXPECT_EQ(shade(*b), 0xAAAAAAu);
}

TEST_F(VorpaUIButtonTest, APressThatSlidesOntoTheButtonDoesNotClick) {
    button();
    mouseTo(20, 20);
    mouseDown();
    mouseTo(140, 110);
    mouseUp();
    EXPECT_TRUE(log.empty());
}

TEST_F(VorpaUIButtonTest, APressOverTwoOverlappingButtonsClicksBoth) {
    button("first");
    // Starts at x 150 while the first ends at 180, so the click at 160, 110 hits both. They answer
    // in the order they were added.
    place(rt::make<VorpaUIButton>(150, 105, "Other", logs("second")));
    click(160, 110);
    EXPECT_EQ(log, (Log{"first", "event:button_click", "second", "event:button_click"}));
}

TEST_F(VorpaUIButtonTest, WithoutBroadcastOnlyTheOwnerHears) {
    button()->broadcastButtonEvent = false;
    click(140, 110);
    EXPECT_EQ(log, (Log{"click"}));
}

TEST_F(VorpaUIButtonTest, StylesAreReadByNameEachTimeAndMissingFieldsAreZero) {
    auto b = button();
    frame();
    b->normalStyle = rt::make<rt::Record>();
    // The pointer has not moved, so the button is told to look up its style again on the next
    // frame.
    b->forceCheckNext = true;
    frame();
    EXPECT_EQ(b->bg->color, 0u);
    EXPECT_DOUBLE_EQ(b->bg->alpha, 0.0);

    b->normalStyle = VorpaUIStyle::make(0xFF00FF00, 0xFFFF0000, 0.5);
    b->hoverStyle = nullptr;
    mouseTo(140, 110);
    // A null style applies nothing: the colour 0 from the empty record stays while the pointer is
    // over the button.
    EXPECT_EQ(b->bg->color, 0u);
    mouseTo(400, 400);
    EXPECT_EQ(shade(*b), 0x00FF00u);
    EXPECT_DOUBLE_EQ(b->bg->alpha, 0.5);
}

TEST_F(VorpaUIButtonTest, ALaterLabelKeepsTheCaptionsPlaceUntilResize) {
    auto b = button();
    const double y = b->text->y;
    b->set_label("one\ntwo\nthree");
    EXPECT_DOUBLE_EQ(b->text->y, y);
    b->resize(80, 20);
    // Only a resize centres the caption again: half the height of 20, less half the text height.
    // Three lines are taller than one, so the caption moves up.
    EXPECT_DOUBLE_EQ(b->text->y, b->bg->y + 10 - b->text->get_height() / 2);
    EXPECT_LT(b->text->y, y);
}

TEST_F(VorpaUIButtonTest, ACallbackMayDestroyItsButton) {
    auto b = place(rt::make<VorpaUIButton>(100, 100, "Gone"));
    VorpaUIButton* raw = b.get();
    b->onClick = rt::Value(rt::makeFunction("gone", 0, [this, raw](std::span<const rt::Value>) {
        editor->remove(raw, true);
        raw->destroy();
        return rt::Value();
    }));
    b = nullptr;
    click(140, 110);
    // The event still goes out after the callback has destroyed the button, so the click code must
    // cope with its own widget being gone.
    EXPECT_EQ(log, (Log{"event:button_click"}));
}

}  // namespace
