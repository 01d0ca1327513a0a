/*
 * Clicks check boxes and radio items in a stub editor and compares three things: the checked flag,
 * the animation that shows it, and the log of callbacks and events. The callback runs before the
 * editor is told, and both happen only for a press, not when code sets the flag. The last test
 * builds both widgets through the runtime's class registry, the way a script does.
 */
#include "backend/ui/VorpaUICheckBox.h"

#include <gtest/gtest.h>

#include "EditorStub.h"
#include "orb/animation/OrbAnimation.h"
#include "orb/animation/OrbAnimationController.h"
#include "runtime/ClassInfo.h"

namespace {

class VorpaUICheckBoxTest : public WidgetTest {
protected:
    // Box at 100..116, caption field 120..220.
    rt::Ref<VorpaUICheckBox> checkBox(const rt::Value& callback = rt::Value(), const char* label = "Flip") {
        auto box = place(rt::make<VorpaUICheckBox>(100, 100, label ? std::optional<std::string>(label) : std::nullopt,
                                                   100, callback));
        frame();
        return box;
    }
    // Reads the name of the animation being played, which is "true" or "false" like the flag. This
    // catches a flag that changed without its picture.
    static std::string shown(const VorpaUICheckBox& box) { return box.box->animation->_curAnim->name.value_or(""); }
};

TEST_F(VorpaUICheckBoxTest, APressTogglesThenCallsTheOwnerThenTellsTheEditor) {
    auto box = checkBox(logs("click"));
    EXPECT_EQ(shown(*box), "false");
    click(108, 108);
    EXPECT_TRUE(box->checked);
    EXPECT_EQ(shown(*box), "true");
    EXPECT_EQ(taken(), (Log{"click", "event:checkbox_click"}));
    EXPECT_EQ(editor->lastSender.as<VorpaUICheckBox>(), box.get());
    click(108, 108);
    EXPECT_FALSE(box->checked);
    EXPECT_EQ(shown(*box), "false");
}

TEST_F(VorpaUICheckBoxTest, TheClickableRectangleHasItsLeftAndTopEdgesInside) {
    auto box = checkBox();
    // The width is the 16-pixel box, a gap of 4 and the 100-pixel caption field.
    ASSERT_DOUBLE_EQ(box->get_width(), 120);
    ASSERT_DOUBLE_EQ(box->get_height(), 16);
    struct Case {
        int32_t x, y;
        bool toggles;
    };
    // Right and bottom edges lie outside: 100 + 120 = 220 and 100 + 16 = 116 miss, while 219 and
    // 115 still hit.
    for (const Case c : {Case{100, 100, true}, Case{219, 115, true}, Case{200, 108, true}, Case{220, 108, false},
                         Case{150, 116, false}, Case{99, 108, false}, Case{150, 99, false}}) {
        // The same box is used for all the points, so each case compares with the state the
        // previous one left behind.
        const bool before = box->checked;
        click(c.x, c.y);
        EXPECT_EQ(box->checked != before, c.toggles) << c.x << "," << c.y;
    }
}

TEST_F(VorpaUICheckBoxTest, OnlyTheFrameOfThePressCounts) {
    auto box = checkBox(logs("click"));
    mouseTo(108, 108);
    mouseDown();
    // The pointer moves within the box while the button is held; these frames must not toggle it
    // again.
    mouseTo(110, 109);
    mouseTo(112, 110);
    mouseUp();
    EXPECT_TRUE(box->checked);
    EXPECT_EQ(log, (Log{"click", "event:checkbox_click"}));
}

TEST_F(VorpaUICheckBoxTest, SettingCheckedInCodeOnlyShowsIt) {
    auto box = checkBox(logs("click"));
    rt::setProperty(rt::Value(box), rt::Name("checked"), rt::Value(true));
    EXPECT_EQ(shown(*box), "true");
    // A null assigned by name is read as false, so it unchecks the box.
    rt::setProperty(rt::Value(box), rt::Name("checked"), rt::Value());
    EXPECT_FALSE(box->checked);
    EXPECT_EQ(shown(*box), "false");
    // Runs a frame in case a callback or event was merely put off; the log must still be empty.
    frame();
    EXPECT_TRUE(log.empty());
}

TEST_F(VorpaUICheckBoxTest, BroadcastAndCallbackAreIndependent) {
    checkBox()->broadcastCheckBoxEvent = true;
    click(108, 108);
    EXPECT_EQ(taken(), (Log{"event:checkbox_click"}));

    // This box lies exactly on top of the first one, which is still in the editor, so the next
    // click reaches both.
    checkBox(logs("quiet"))->broadcastCheckBoxEvent = false;
    click(108, 108);
    // The first box still answers; the second only calls its owner.
    EXPECT_EQ(taken(), (Log{"event:checkbox_click", "quiet"}));
}

TEST_F(VorpaUICheckBoxTest, AnEmptyCaptionStillTakesItsWidth) {
    auto box = checkBox(rt::Value(), nullptr);
    EXPECT_EQ(box->get_label(), "");
    // With the box and gap taking 20 pixels, x 210 falls in the empty caption field, which runs
    // from 120 to 220.
    click(210, 108);
    EXPECT_TRUE(box->checked);
}

TEST_F(VorpaUICheckBoxTest, ARadioItemSendsNoEventOfItsOwn) {
    auto item = place(rt::make<VorpaUIRadioItem>(100, 100, "One"));
    item->onClick = logs("item");
    frame();
    EXPECT_FALSE(item->broadcastCheckBoxEvent);
    click(108, 108);
    EXPECT_TRUE(item->checked);
    // The owner's callback still runs; only the editor's event is missing, because a radio item
    // starts with broadcastCheckBoxEvent off.
    EXPECT_EQ(log, (Log{"item"}));
}

TEST_F(VorpaUICheckBoxTest, ScriptsBuildBothByName) {
    for (const char* name : {"backend.ui.VorpaUICheckBox", "backend.ui.VorpaUIRadioItem"}) {
        const rt::ClassInfo* cls = rt::ClassInfo::byName(name);
        ASSERT_NE(cls, nullptr) << name;
        // The two nulls stand for the label and the width. A null width must end up as the default
        // of 100, not as zero.
        const std::vector<rt::Value> args{rt::Value(5), rt::Value(6), rt::Value(), rt::Value()};
        const rt::Value made = cls->construct(args);
        auto* box = made.as<VorpaUICheckBox>();
        ASSERT_NE(box, nullptr) << name;
        EXPECT_DOUBLE_EQ(box->text->get_fieldWidth(), 100) << name;
    }
    EXPECT_NE(rt::ClassInfo::byName("backend.ui.VorpaUICheckBox")->findStatic(rt::Name("CLICK_EVENT")), nullptr);
}

}  // namespace
