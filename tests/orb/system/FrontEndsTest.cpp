/*
 * Checks the front ends for plugins and for signals. The plugin tests build a front end of their
 * own, whose constructor also replaces the global timer, tween and mouse event managers, and
 * follow its list through adding, lookup, updating, drawing and removal. Plugins that write to a
 * shared journal make the order of calls visible. The signal test shows that the older names reach
 * the same signal objects and cannot be assigned.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orb/input/mouse/OrbMouseEventManager.h"
#include "orb/system/frontEnds/PluginFrontEnd.h"
#include "orb/system/frontEnds/SignalFrontEnd.h"
#include "orb/tweens/OrbTween.h"
#include "orb/tweens/OrbTweenManager.h"
#include "orb/util/OrbTimer.h"
#include "orb/util/OrbTimerManager.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/Function.h"

namespace {

// Shared by all noting plugins and cleared before each plugin test; the order of its entries is
// the order of the calls.
std::vector<std::string> journal;

class NotingPlugin : public OrbBasic {
public:
    explicit NotingPlugin(std::string name) : name(std::move(name)) {}
    void update(double) override { journal.push_back(name + ".update"); }
    void draw() override { journal.push_back(name + ".draw"); }
    std::string name;
};

// A plugin front end of its own; the global managers it makes are put back afterwards.
struct PluginFrontEndTest : ::testing::Test {
    void SetUp() override { journal.clear(); }
    void TearDown() override {
        OrbTimer::globalManager = timers;
        OrbTween::globalManager = tweens;
        OrbMouseEvent::globalManager = mouseEvents;
    }
    // Members are initialised in the order they are declared, so the three global managers are
    // saved before `plugins` is constructed and replaces them. Moving `plugins` up would save the
    // new managers instead.
    rt::Ref<OrbTimerManager> timers = OrbTimer::globalManager;
    rt::Ref<OrbTweenManager> tweens = OrbTween::globalManager;
    rt::Ref<OrbMouseEventManager> mouseEvents = OrbMouseEvent::globalManager;
    rt::Ref<PluginFrontEnd> plugins = rt::make<PluginFrontEnd>();
};

TEST_F(PluginFrontEndTest, UniqueTypesDuplicatesAndRemovalByType) {
    ASSERT_EQ(plugins->list->length(), 3);
    EXPECT_EQ(plugins->list->get(2).as<OrbMouseEventManager>(), OrbMouseEvent::globalManager.get());
    auto second = rt::make<OrbTweenManager>();
    // The plugin comes back even though it was not added, because a tween manager is already
    // listed.
    EXPECT_EQ(plugins->addIfUniqueType(second), second);
    EXPECT_EQ(plugins->list->length(), 3);
    plugins->addPlugin(second);
    EXPECT_EQ(plugins->list->length(), 4);
    // The first match in the list wins, so this is the global manager and not `second`.
    EXPECT_EQ(plugins->get(OrbTweenManager::staticClass()), OrbTween::globalManager);
    // Derived classes match as well, which makes the timer manager, first in the list, the answer
    // for the base class.
    EXPECT_EQ(plugins->get(OrbBasic::staticClass()), OrbTimer::globalManager);
    // Both tween managers go, leaving the timer and mouse managers.
    EXPECT_TRUE(plugins->removeAllByType(OrbTweenManager::staticClass()));
    EXPECT_EQ(plugins->list->length(), 2);
    EXPECT_TRUE(plugins->removeType(OrbBasic::staticClass()));
    EXPECT_EQ(plugins->list->length(), 0);
    EXPECT_FALSE(plugins->removeAllByType(OrbBasic::staticClass()));
    EXPECT_EQ(plugins->get(OrbBasic::staticClass()), nullptr);
}

// Listed twice, a plugin runs twice; only plugins that exist run, updates need `active` and
// draws `visible`.
TEST_F(PluginFrontEndTest, UpdatesAndDrawsFollowTheFlags) {
    // Drops the built-in managers so that positions and lengths below count only the noting
    // plugins.
    plugins->list->items.clear();
    auto twice = rt::make<NotingPlugin>("twice");
    auto idle = rt::make<NotingPlugin>("idle");
    auto gone = rt::make<NotingPlugin>("gone");
    idle->active = false;
    gone->exists = false;
    for (const auto& p : {twice, idle, gone, twice}) plugins->addPlugin(p);
    plugins->update(0.1);
    plugins->draw();
    // The whole list is updated before anything is drawn. `idle` is not active but still draws,
    // and `gone` does neither.
    EXPECT_EQ(journal, (std::vector<std::string>{"twice.update", "twice.update", "twice.draw", "idle.draw", "twice.draw"}));
    // Only the first of the two entries is removed; the other moves up to index 2.
    plugins->remove(twice);
    EXPECT_EQ(plugins->list->length(), 3);
    EXPECT_EQ(plugins->list->get(2).as<NotingPlugin>(), twice.get());
}

// The aliases are the same signals; the fields can be replaced by name, the aliases cannot.
TEST(SignalFrontEnd, AliasesShareTheirSignals) {
    auto signals = rt::make<SignalFrontEnd>();
    // The function does nothing, as only its identity matters to the signal.
    const rt::Value listener(rt::makeFunction("l", 0, [](std::span<const rt::Value>) { return rt::Value(); }));
    // Added through the alias and seen through the field, then removed through the field and
    // missed through the alias.
    signals->get_gameStarted()->add(listener);
    EXPECT_TRUE(signals->postGameStart->has(listener));
    signals->postGameStart->remove(listener);
    EXPECT_FALSE(signals->get_gameStarted()->has(listener));
    EXPECT_EQ(signals->get_stateSwitched(), signals->preStateSwitch);

    const rt::Value byName(signals);
    const rt::Value other = rt::getField(byName, "postDraw");
    rt::setField(byName, "preDraw", other);
    EXPECT_EQ(signals->preDraw, signals->postDraw);
    EXPECT_THROW(rt::setProperty(byName, "gameStarted", other), rt::Error);  // aliases are not writable
    // The rejected write has left the alias on its own signal.
    EXPECT_NE(signals->get_gameStarted(), signals->postDraw);
}

}  // namespace
