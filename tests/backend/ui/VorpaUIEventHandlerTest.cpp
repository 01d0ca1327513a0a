/*
 * Sends events through the static dispatcher and records who receives them while states and
 * sub-states are stacked on each other. Receivers write into a vector owned by the test, prefixed
 * with their name, so one comparison shows who heard an event and who did not. The last test walks
 * the runtime's class registry and checks that the type test scripts use agrees with the presence
 * of the UIEvent member that the dispatcher looks for.
 */
#include "backend/ui/VorpaUIEventHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetGame.h"
#include "backend/ui/VorpaUIEvent.h"
#include "orb/OrbSubState.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

namespace {

// A sub-state that records the events it receives as "<name>:<id>".
class ReceivingSubState : public OrbSubState, public VorpaUIEvent {
    RT_CLASS(ReceivingSubState);

public:
    // Both arguments have defaults so that the class can also be made without any; heard is then
    // null and UIEvent records nothing. The vector belongs to the test and must outlive the
    // sub-state.
    explicit ReceivingSubState(std::vector<std::string>* heard = nullptr, std::string name = "") : heard(heard), name(std::move(name)) {}
    void UIEvent(const std::string& id, const rt::Value& sender) override {
        // The suffix appears only for a sender that is not null, which proves that the sender was
        // passed on along with the id.
        if (heard) heard->push_back(name + ":" + id + (sender.isNull() ? "" : "+sender"));
    }
    std::vector<std::string>* heard;
    std::string name;
};

RT_REFLECT(ReceivingSubState, "tests.ReceivingSubState", OrbSubState) {
    // The dispatcher finds receivers by member name at run time, so overriding UIEvent in C++ is
    // not enough: it has to be registered here as well.
    r.method("UIEvent", &ReceivingSubState::UIEvent);
}

class ReceivingState : public OrbState, public VorpaUIEvent {
    RT_CLASS(ReceivingState);

public:
    explicit ReceivingState(std::vector<std::string>* heard = nullptr) : heard(heard) {}
    void UIEvent(const std::string& id, const rt::Value&) override {
        if (heard) heard->push_back("state:" + id);
    }
    std::vector<std::string>* heard;
};

RT_REFLECT(ReceivingState, "tests.ReceivingState", OrbState) {
    r.method("UIEvent", &ReceivingState::UIEvent);
}

class VorpaUIEventHandlerTest : public WidgetGame {};

TEST_F(VorpaUIEventHandlerTest, ReachesOnlyTheInnermostOpenSubState) {
    std::vector<std::string> heard;
    auto state = enterState(rt::make<ReceivingState>(&heard));
    const rt::Value sender(rt::make<OrbBasic>());

    VorpaUIEventHandler::event("button_click", sender);
    EXPECT_EQ(heard, (std::vector<std::string>{"state:button_click"}));

    heard.clear();
    auto outer = rt::make<ReceivingSubState>(&heard, "outer");
    state->openSubState(outer);
    // Runs a frame after opening, so that the sub-state is in place before the next one is opened
    // on it or an event is sent.
    frame();
    auto inner = rt::make<ReceivingSubState>(&heard, "inner");
    outer->openSubState(inner);
    frame();
    VorpaUIEventHandler::event("slider_change", sender);
    // Neither the outer sub-state nor the state appears here: an event goes to one receiver and is
    // not passed down the stack.
    EXPECT_EQ(heard, (std::vector<std::string>{"inner:slider_change+sender"}));

    // A sub-state without `UIEvent` on top swallows the event.
    heard.clear();
    inner->openSubState(rt::make<OrbSubState>());
    frame();
    VorpaUIEventHandler::event("uibox_drop", sender);
    // Even though inner could receive it, the event does not fall back to a lower level.
    EXPECT_TRUE(heard.empty());
}

TEST_F(VorpaUIEventHandlerTest, DoesNothingWithoutAReceiver) {
    enterState(rt::make<OrbState>());
    EXPECT_NO_THROW(VorpaUIEventHandler::event("button_click", rt::Value()));
}

TEST_F(VorpaUIEventHandlerTest, InterfaceAndDispatcherAreReachableByName) {
    EXPECT_NE(rt::ClassInfo::byName("backend.ui.VorpaUIEvent"), nullptr);
    const rt::ClassInfo* handler = rt::ClassInfo::byName("backend.ui.VorpaUIEventHandler");
    ASSERT_NE(handler, nullptr);
    EXPECT_NE(handler->findStatic(rt::Name("event")), nullptr);
}

// A script's type test (`Std.isOfType(x, VorpaUIEvent)`) finds exactly the classes the dispatcher
// calls by the member name `UIEvent`: the editors' nine receivers, and no other editor.
TEST_F(VorpaUIEventHandlerTest, ScriptTypeTestsFindTheReceiversTheDispatcherCalls) {
    const rt::ClassInfo* ui = rt::ClassInfo::byName("backend.ui.VorpaUIEvent");
    const rt::Value std(rt::ClassInfo::byName("Std"));
    ASSERT_NE(ui, nullptr);
    const auto isOfType = [&](const rt::Value& v) {
        return rt::callMethod(std, rt::Name("isOfType"), std::vector<rt::Value>{v, rt::Value(ui)}).toBool();
    };
    std::vector<std::string> receivers;
    for (const rt::ClassInfo* c : rt::ClassInfo::all()) {
        // rfind with position 0 matches only at the start, so this keeps classes whose names begin
        // with "states.". The receivers declared above begin with "tests." and are left out of the
        // count.
        if (c->isInterface() || c->name().rfind("states.", 0) != 0) continue;
        const bool hears = c->findInstance(rt::Name("UIEvent")) != nullptr;
        rt::Value made;
        try {
            made = c->createEmpty();
        } catch (const rt::Error&) {
            continue;  // a class that needs a host (a stage needs its play state) is not made here
        }
        if (made.isNull()) continue;
        // Checks both directions: a class with the member but without the interface fails, and so
        // does one with the interface but without the member.
        EXPECT_EQ(isOfType(made), hears) << c->name();
        if (hears) receivers.push_back(c->name());
    }
    // Keeps the loop from passing on nothing, for example if every class were skipped. A new
    // editor that receives events changes this number.
    EXPECT_EQ(receivers.size(), 9u);
    EXPECT_TRUE(isOfType(rt::Value(rt::make<ReceivingState>())));
    EXPECT_FALSE(isOfType(rt::Value(rt::make<OrbState>())));
    // A string that merely spells the member's name is no receiver, and null is answered with
    // false rather than an error.
    EXPECT_FALSE(isOfType(rt::Value("UIEvent")));
    EXPECT_FALSE(isOfType(rt::Value()));
}

}  // namespace
