/*
 * Opens prompts over a bare editor state, answers them with simulated keys and clicks, and checks
 * their layout, their callbacks and when they close. The fixture enters a `PromptOpener`, and each
 * prompt is opened as its substate. The opener's `UIEvent` and the functions made by `logs` append
 * to one shared `log`, so its entries show both who was called and in what order. Frames must pass
 * between opening and answering, because a prompt ignores Escape at first.
 */
#include "states/editors/content/Prompt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../../backend/ui/WidgetGame.h"
#include "backend/ui/VorpaUIButton.h"
#include "backend/ui/VorpaUIEvent.h"
#include "orb/system/frontEnds/CameraFrontEnd.h"
#include "runtime/ClassInfo.h"
#include "runtime/Function.h"

namespace {

// An editor that logs the widget events it hears.
class PromptOpener : public OrbState, public VorpaUIEvent {
    RT_CLASS(PromptOpener);

public:
    // With the null default the opener can be made without arguments, and `UIEvent` then records
    // nothing. A log passed in is not owned and must outlive the state.
    explicit PromptOpener(std::vector<std::string>* log = nullptr) : log(log) {}
    void UIEvent(const std::string& id, const rt::Value&) override {
        if (log) log->push_back("event:" + id);
    }
    std::vector<std::string>* log;
};

RT_REFLECT(PromptOpener, "tests.prompts.PromptOpener", OrbState) {
    r.method("UIEvent", &PromptOpener::UIEvent);
}

using Log = std::vector<std::string>;

class PromptTest : public WidgetGame {
protected:
    void SetUp() override {
        WidgetGame::SetUp();
        dropStaleDefaultCameras();
        editor = enterState(rt::make<PromptOpener>(&log));
    }
    void TearDown() override {
        // The fixture lets go of its reference first, so it no longer holds the state while the
        // base class tears the game down.
        editor = nullptr;
        WidgetGame::TearDown();
    }
    rt::Value logs(const std::string& entry) {
        // `entry` is captured by copy because the parameter is gone by the time a prompt calls the
        // function. The log is reached through `this`, so the function must not be called after
        // the fixture has ended.
        return rt::Value(rt::makeFunction(entry, -1, [this, entry](std::span<const rt::Value>) {
            log.push_back(entry);
            return rt::Value();
        }));
    }
    template <class P>
    rt::Ref<P> open(rt::Ref<P> prompt) {
        editor->openSubState(prompt);
        frame();
        return prompt;
    }
    bool isOpen() const { return editor->subState != nullptr; }

    // Centres of the accept and cancel buttons of a prompt on the 1280 × 720 game.
    static constexpr int32_t ACCEPT_X = 540;
    static constexpr int32_t CANCEL_X = 740;
    static constexpr int32_t BUTTONS_Y = 400;

    Log log;
    rt::Ref<PromptOpener> editor;
};

TEST_F(PromptTest, TheBoxIsCentredWithItsTitleBelowItsTopEdge) {
    struct Case {
        double width, height;
    };
    // The 420 × 160 box lands at (430, 280) with its title at y 310, the 600 × 300 one at (340,
    // 210) with its title at y 240. The title's x is 440 in both, as it does not depend on the
    // box's width.
    for (const Case c : {Case{420, 160}, Case{600, 300}}) {
        auto prompt = open(rt::make<BasePrompt>(c.width, c.height, "Title"));
        EXPECT_DOUBLE_EQ(prompt->bg->x, (1280 - c.width) / 2);
        EXPECT_DOUBLE_EQ(prompt->bg->y, (720 - c.height) / 2);
        EXPECT_DOUBLE_EQ(prompt->bg->get_width(), c.width);
        EXPECT_DOUBLE_EQ(prompt->titleText->y, prompt->bg->y + 30);
        EXPECT_DOUBLE_EQ(prompt->titleText->x, (1280 - 400) / 2.0);
        EXPECT_EQ(prompt->titleText->text, "Title");
        // Drawn on the top-most camera only.
        const rt::Array& cameras = *OrbG::cameras->list;
        EXPECT_EQ(prompt->get_cameras()->length(), 1);
        EXPECT_EQ(prompt->get_cameras()->get(0).as<OrbCamera>(), cameras.get(cameras.length() - 1).as<OrbCamera>());
        prompt->close();
        frame();
    }
}

TEST_F(PromptTest, TheOpenersCallbacksBuildAndFollowThePrompt) {
    rt::Value seen;
    int32_t updates = 0;
    auto onCreate = rt::makeFunction("create", 1, [&](std::span<const rt::Value> args) {
        seen = args[0];
        return rt::Value();
    });
    auto onUpdate = rt::makeFunction("update", 2, [&](std::span<const rt::Value> args) {
        EXPECT_GT(args[1].toFloat(), 0);
        ++updates;
        return rt::Value();
    });
    auto prompt = open(rt::make<BasePrompt>(420, 160, "Hi", rt::Value(onCreate), rt::Value(onUpdate)));
    EXPECT_EQ(seen.as<BasePrompt>(), prompt.get());
    // These frames take the prompt past the time in which it ignores Escape; without them the key
    // below would not close it.
    frames(10);
    const int32_t before = updates;
    // The frame of the Escape closes without the owner's update.
    sdlKey(true, SDLK_ESCAPE);
    EXPECT_EQ(updates, before);
    sdlKey(false, SDLK_ESCAPE);
    EXPECT_FALSE(isOpen());
}

TEST_F(PromptTest, EscapeRightAfterOpeningIsIgnoredThenClosesLikeCancel) {
    open(rt::make<Prompt>("Delete?", logs("yes"), logs("no")));
    tap(SDLK_ESCAPE);
    frame();
    EXPECT_TRUE(isOpen());
    frames(6);
    tap(SDLK_ESCAPE);
    frame();
    EXPECT_FALSE(isOpen());
    // A single entry also shows that the ignored first Escape did not call the cancel function.
    EXPECT_EQ(log, (Log{"no"}));
}

TEST_F(PromptTest, AcceptRunsYesThenNoAndCancelOnlyNo) {
    struct Case {
        int32_t x;
        Log heard;
    };
    for (const Case& c : {Case{ACCEPT_X, {"yes", "no"}}, Case{CANCEL_X, {"no"}}}) {
        open(rt::make<Prompt>("Overwrite?", logs("yes"), logs("no")));
        frames(6);
        click(c.x, BUTTONS_Y);
        frame();
        EXPECT_FALSE(isOpen());
        // The buttons' own events are swallowed: the editor hears nothing.
        EXPECT_EQ(std::exchange(log, {}), c.heard);
    }
}

TEST_F(PromptTest, TheButtonsCarryTheirNamesAndLooks) {
    struct Case {
        std::optional<std::string> accept, cancel;
        const char* yes;
        const char* no;
    };
    for (const Case& c : {Case{std::nullopt, std::nullopt, "OK", "Cancel"}, Case{"Exit", "Stay", "Exit", "Stay"}}) {
        auto prompt = open(rt::make<Prompt>("Leave?", logs("yes"), rt::Value(), c.accept, c.cancel));
        frame();
        std::vector<VorpaUIButton*> buttons;
        // The buttons are told apart by member order alone: accept must have been added before
        // cancel.
        for (const rt::Value& member : prompt->members->items)
            if (auto* button = member.as<VorpaUIButton>()) buttons.push_back(button);
        ASSERT_EQ(buttons.size(), 2u);
        EXPECT_EQ(buttons[0]->label, c.yes);
        EXPECT_EQ(buttons[1]->label, c.no);
        // The left edges come to 500 and 700, so the click points 540 and 740 lie 40 pixels inside
        // the buttons, and y 400 lies 10 pixels below their top at 390.
        EXPECT_DOUBLE_EQ(buttons[0]->x, 1280 / 2.0 - 40 - 100);
        EXPECT_DOUBLE_EQ(buttons[1]->x, 1280 / 2.0 - 40 + 100);
        EXPECT_DOUBLE_EQ(buttons[0]->y, 390);
        EXPECT_EQ(buttons[0]->bg->color & 0xFFFFFF, 0xFF0000u);
        EXPECT_EQ(buttons[1]->bg->color & 0xFFFFFF, 0xAAAAAAu);
        prompt->close();
        frame();
    }
}

TEST_F(PromptTest, WithoutAYesFunctionAcceptingOnlyCloses) {
    open(rt::make<Prompt>("Sure?", rt::Value(), logs("no")));
    frames(6);
    click(ACCEPT_X, BUTTONS_Y);
    frame();
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(log, (Log{"no"}));
}

TEST_F(PromptTest, ScriptsOpenPromptsByName) {
    const rt::ClassInfo* cls = rt::ClassInfo::byName("states.editors.content.Prompt");
    ASSERT_NE(cls, nullptr);
    // Arguments go by position: a null stands in for the cancel function, and the fifth is left
    // out, so the cancel label must fall back to "Cancel".
    const std::vector<rt::Value> args{rt::Value("Sure?"), logs("yes"), rt::Value(), rt::Value("Do it")};
    auto prompt = rt::Ref<Prompt>(cls->construct(args).as<Prompt>());
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->_yesTxt, "Do it");
    EXPECT_EQ(prompt->_noTxt, "Cancel");
    EXPECT_NE(rt::ClassInfo::byName("states.editors.content.BasePrompt"), nullptr);
    open(prompt);
    frames(6);
    click(ACCEPT_X, BUTTONS_Y);
    EXPECT_EQ(log, (Log{"yes"}));
}

}  // namespace
