#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orb/OrbSubState.h"
#include "runtime/Error.h"
#include "runtime/Function.h"

namespace {

std::vector<std::string> journal;

rt::Value noting(const std::string& what) {
    return rt::Value(rt::makeFunction(what, -1, [what](std::span<const rt::Value>) {
        journal.push_back(what);
        return rt::Value();
    }));
}

class NotingState : public OrbSubState {
public:
    explicit NotingState(std::string name) : name(std::move(name)) {
        openCallback = noting(this->name + ".open");
        closeCallback = noting(this->name + ".close");
    }
    void create() override { journal.push_back(name + ".create"); }
    void update(double) override { journal.push_back(name + ".update"); }
    void draw() override {
        journal.push_back(name + ".draw");
        OrbState::draw();
    }
    std::string name;
};

struct OrbStateTest : ::testing::Test {
    void SetUp() override { journal.clear(); }
    // A state and its open sub-state hold each other until destroyed.
    void TearDown() override {
        parent->destroy();
        sub->destroy();
    }
    rt::Ref<NotingState> parent = rt::make<NotingState>("parent");
    rt::Ref<NotingState> sub = rt::make<NotingState>("sub");
};

TEST_F(OrbStateTest, ParentUpdatesWhileOpenOnlyWhenPersistent) {
    struct Case {
        bool persistentUpdate;
        std::vector<std::string> secondFrame;
    };
    for (const Case& c : {Case{false, {"sub.update"}}, Case{true, {"parent.update", "sub.update"}}}) {
        parent->subState = nullptr;
        parent->persistentUpdate = c.persistentUpdate;
        parent->openSubState(rt::make<NotingState>("sub"));
        journal.clear();
        parent->tryUpdate(0.1);
        EXPECT_EQ(journal, (std::vector<std::string>{"parent.update", "sub.create", "sub.open", "sub.update"}));
        journal.clear();
        parent->tryUpdate(0.1);
        EXPECT_EQ(journal, c.secondFrame);
    }
}

// Kept sub-states open again without a second `create`; asking for the open one again closes
// and reopens it. The signals exist, and fire, only once somebody has read them.
TEST_F(OrbStateTest, KeptSubStatesReopenWithoutASecondCreate) {
    parent->destroySubStates = false;
    parent->openSubState(sub);
    parent->tryUpdate(0.1);
    parent->openSubState(sub);
    parent->get_subStateOpened()->add(noting("opened"));
    parent->get_subStateClosed()->add(noting("closed"));
    journal.clear();
    parent->tryUpdate(0.1);
    EXPECT_EQ(journal, (std::vector<std::string>{"sub.close", "closed", "sub.open", "opened", "sub.update"}));
    sub->close();
    parent->tryUpdate(0.1);
    EXPECT_TRUE(sub->exists);
    journal.clear();
    parent->openSubState(sub);
    parent->tryUpdate(0.1);
    EXPECT_EQ(journal, (std::vector<std::string>{"parent.update", "sub.open", "opened", "sub.update"}));
}

// The parent never consults the sub-state's flags; a state's own members follow `persistentDraw`.
TEST_F(OrbStateTest, SubStateFlagsDoNotCountAndTheBackgroundStartsTransparent) {
    EXPECT_EQ(sub->get_bgColor(), 0u);
    EXPECT_EQ(sub->set_bgColor(0x80FF0000), 0x80FF0000u);
    EXPECT_EQ(sub->_bgColor, 0x80FF0000u);
    sub->active = sub->visible = false;
    parent->openSubState(sub);
    parent->tryUpdate(0.1);
    journal.clear();
    parent->tryUpdate(0.1);
    parent->draw();
    EXPECT_EQ(journal, (std::vector<std::string>{"sub.update", "parent.draw", "sub.draw"}));
}

// Destroying the parent destroys its open sub-state without the close callback; resetting a
// destroyed state raises.
TEST_F(OrbStateTest, DestroyTakesTheOpenSubStateWithoutClosingIt) {
    parent->openSubState(sub);
    parent->tryUpdate(0.1);
    journal.clear();
    parent->destroy();
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(sub->exists);
    EXPECT_EQ(parent->subState, nullptr);
    EXPECT_EQ(sub->_parentState, nullptr);
    try {
        parent->_constructor.createInstance();
        ADD_FAILURE() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.value().toString(), "Attempting to resetState while the current state is destroyed");
    }
}

// A state cannot become its own sub-state, nor one of the states it is opened over; a loop made
// behind the setter's back is not followed.
TEST_F(OrbStateTest, AStateCannotBeItsOwnSubState) {
    parent->openSubState(sub);
    parent->tryUpdate(0.1);
    const rt::Value asValue(sub);
    for (const rt::Value& refused : {rt::Value(sub), rt::Value(parent)}) {
        EXPECT_THROW(sub->openSubState(rt::Ref<OrbSubState>(refused.as<OrbSubState>())), rt::Error);
        EXPECT_THROW(rt::setProperty(asValue, "subState", refused), rt::Error);
    }
    EXPECT_EQ(sub->subState, nullptr);
    EXPECT_EQ(sub->_requestedSubState, nullptr);
    rt::setField(asValue, "subState", asValue);
    journal.clear();
    parent->tryUpdate(0.1);
    parent->draw();
    // The sub-state, now with one open (itself), no longer updates; nothing runs twice.
    EXPECT_EQ(journal, (std::vector<std::string>{"parent.draw", "sub.draw"}));
    sub->subState = nullptr;
}

}  // namespace
