// The widgets' events as an editor hears them: on the innermost open sub-state, after the
// owner's own callback, and not at all while a prompt is open on top.

#include <gtest/gtest.h>

#include "EditorStub.h"
#include "backend/ui/VorpaUIBox.h"
#include "backend/ui/VorpaUIButton.h"
#include "backend/ui/VorpaUICheckBox.h"
#include "backend/ui/VorpaUIRadioGroup.h"
#include "backend/ui/VorpaUISlider.h"
#include "states/editors/content/Prompt.h"

namespace {

// An editor with a panel open in a sub-state: a 400 × 400 box at (100, 100) with tabs "Main"
// and "More"; on "Main" a button, a check box, a radio group and a slider.
class WidgetEventsTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        inner = rt::make<EditorSubStub>(&log);
        editor->openSubState(inner);
        frame();

        auto tabs = rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value("Main"), rt::Value("More")});
        box = rt::make<VorpaUIBox>(100, 100, 400, 400, tabs);
        inner->add(box.get());
        OrbTypedSpriteGroup& page = *box->getTab("Main")->menu;
        // Page (0, 0) is at (100, 120) on screen.
        page.add(rt::make<VorpaUIButton>(10, 10, "Go", logs("button")).get());
        page.add(rt::make<VorpaUICheckBox>(10, 60, "Flag", 100, logs("checkbox")).get());
        auto radios = rt::make<VorpaUIRadioGroup>(10, 100, rt::make<rt::Array>(std::initializer_list<rt::Value>{
                                                                    rt::Value("a"), rt::Value("b")}));
        radios->onClick = logs("radiogroup");
        page.add(radios.get());
        page.add(rt::make<VorpaUISlider>(10, 200, logs("slider"), 0, 0, 100).get());
        frame();
        log.clear();
    }

    rt::Ref<EditorSubStub> inner;
    rt::Ref<VorpaUIBox> box;
};

TEST_F(WidgetEventsTest, EachEventReachesTheInnermostSubStateAfterTheOwnersCallback) {
    struct Case {
        const char* widget;
        int32_t x, y;
        Log heard;
    };
    for (const Case& c : {
             Case{"button", 130, 140, {"button", "inner:event:button_click"}},
             Case{"check box", 118, 188, {"checkbox", "inner:event:checkbox_click"}},
             Case{"radio item", 118, 253, {"radiogroup", "inner:event:radiogroup_click"}},
             Case{"slider bar", 210, 322, {"slider(50)", "inner:event:slider_change"}},
             Case{"other tab", 400, 110, {"inner:event:uibox_click", "inner:event:uibox_minimize"}},
         }) {
        click(c.x, c.y);
        EXPECT_EQ(taken(), c.heard) << c.widget;
        box->set_selectedName("Main");
        frame();
    }
    drag(150, 105, 350, 125, 10);
    EXPECT_EQ(taken(), (Log{"inner:event:uibox_click", "inner:event:uibox_drag", "inner:event:uibox_drop"}));
}

TEST_F(WidgetEventsTest, APromptOnTopSwallowsEveryWidgetEvent) {
    inner->persistentUpdate = true;
    auto prompt = rt::make<Prompt>("Sure?", logs("yes"));
    inner->openSubState(prompt);
    frame();

    click(130, 140);
    EXPECT_EQ(taken(), (Log{"button"}));
    click(540, 400);
    EXPECT_EQ(taken(), (Log{"yes"}));
    frame();
    EXPECT_EQ(inner->subState, nullptr);
    click(130, 140);
    EXPECT_EQ(taken(), (Log{"button", "inner:event:button_click"}));
}

}  // namespace
