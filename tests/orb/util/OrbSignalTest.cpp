#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "orb/OrbBasic.h"
#include "orb/util/OrbSignal0.h"
#include "orb/util/OrbSignal2.h"
#include "orb/util/OrbSignalHandler.h"
#include "orb/util/OrbTypedSignal.h"
#include "runtime/Error.h"
#include "runtime/Function.h"

namespace {

// A signal with named listeners that record their calls; a listener may run an extra action.
struct SignalFixture : ::testing::Test {
    rt::Ref<OrbSignal0> signal = rt::make<OrbSignal0>();
    std::vector<std::string> calls;
    std::map<std::string, rt::Value> fns;
    std::map<std::string, std::function<void()>> actions;

    rt::Value fn(const std::string& name) {
        auto [it, added] = fns.try_emplace(name);
        if (added) {
            it->second = rt::Value(rt::makeFunction(name, 0, [this, name](std::span<const rt::Value>) {
                calls.push_back(name);
                if (auto a = actions.find(name); a != actions.end()) a->second();
                return rt::Value();
            }));
        }
        return it->second;
    }
    std::vector<std::string> dispatch() {
        calls.clear();
        signal->dispatch0();
        return calls;
    }
    using Calls = std::vector<std::string>;
};

TEST_F(SignalFixture, ListenersRunInOrderAndAddingTwiceKeepsOneEntry) {
    signal->add(fn("A"));
    signal->add(fn("B"));
    signal->add(fn("C"));
    signal->add(fn("A"));
    EXPECT_EQ(dispatch(), (Calls{"A", "B", "C"}));
}

TEST_F(SignalFixture, OnceListenerRunsOnce) {
    signal->addOnce(fn("A"));
    EXPECT_EQ(dispatch(), Calls{"A"});
    EXPECT_EQ(dispatch(), Calls{});
    EXPECT_FALSE(signal->has(fn("A")));
}

TEST_F(SignalFixture, MixingAddAndAddOnceFails) {
    const std::string message =
        "You cannot addOnce() then add() the same listener without removing the relationship first.";
    signal->add(fn("A"));
    signal->addOnce(fn("B"));
    for (auto attempt : {std::function<void()>([&] { signal->addOnce(fn("A")); }),
                         std::function<void()>([&] { signal->add(fn("B")); })}) {
        try {
            attempt();
            ADD_FAILURE() << "no error";
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.value().toString(), message);
        }
    }
    EXPECT_EQ(dispatch(), (Calls{"A", "B"}));
}

TEST_F(SignalFixture, RemovalDuringDispatchWaitsForTheEnd) {
    signal->add(fn("A"));
    signal->add(fn("B"));
    signal->add(fn("C"));
    actions["A"] = [&] {
        signal->remove(fn("C"));
        EXPECT_TRUE(signal->has(fn("C")));
        signal->remove(fn("B"));
        signal->add(fn("B"));
    };
    EXPECT_EQ(dispatch(), (Calls{"A", "B", "C"}));
    actions.clear();
    EXPECT_EQ(dispatch(), Calls{"A"});  // B, removed and added again in one dispatch, is gone
}

// A dispatch calls the listeners present when it began: one added meanwhile hears the next, so
// listeners that add, remove and add again at every call end every dispatch.
TEST_F(SignalFixture, ListenerAddedDuringDispatchHearsTheNext) {
    signal->add(fn("A"));
    signal->add(fn("B"));
    actions["A"] = [&] { signal->add(fn("D")); };
    EXPECT_EQ(dispatch(), (Calls{"A", "B"}));
    EXPECT_EQ(dispatch(), (Calls{"A", "B", "D"}));
}

TEST_F(SignalFixture, ListenersAddingListenersAtEveryCallEndEachDispatch) {
    int made = 0;
    // Each call adds a new listener that does the same, and takes B out and puts it back.
    std::function<void()> grow = [&] {
        const std::string name = "L" + std::to_string(made++);
        actions[name] = grow;
        signal->add(fn(name));
        signal->remove(fn("B"));
        signal->add(fn("B"));
    };
    signal->add(fn("A"));
    signal->add(fn("B"));
    actions["A"] = grow;
    EXPECT_EQ(dispatch(), (Calls{"A", "B"}));
    EXPECT_EQ(dispatch(), (Calls{"A", "L0"}));
    EXPECT_EQ(dispatch(), (Calls{"A", "L0", "L1", "L2"}));
}

TEST_F(SignalFixture, OnceListenerRemovingItselfIsRemovedOnce) {
    signal->addOnce(fn("A"));
    signal->add(fn("B"));
    actions["A"] = [&] { signal->remove(fn("A")); };
    EXPECT_EQ(dispatch(), (Calls{"A", "B"}));
    EXPECT_EQ(dispatch(), Calls{"B"});
}

TEST_F(SignalFixture, RemoveAllDuringDispatchEndsTheWalk) {
    signal->add(fn("A"));
    signal->add(fn("B"));
    actions["A"] = [&] { signal->removeAll(); };
    EXPECT_EQ(dispatch(), Calls{"A"});
    EXPECT_EQ(signal->handlers->length(), 0);
}

TEST_F(SignalFixture, NullListenersAreIgnored) {
    signal->add(rt::Value());
    signal->addOnce(rt::Value());
    signal->remove(rt::Value());
    EXPECT_FALSE(signal->has(rt::Value()));
    EXPECT_EQ(signal->handlers->length(), 0);
}

// What a script leaves in the handler list that is no handler, and a handler whose listener is no
// function (added so, or written into it by name), are left out of every dispatch: the listeners
// around them run each time.
TEST_F(SignalFixture, EntriesThatCannotBeCalledAreLeftOut) {
    signal->add(rt::Value(5));
    signal->add(fn("A"));
    signal->handlers->push(rt::Value());
    signal->handlers->push(rt::Value(signal));
    signal->add(fn("B"));
    signal->add(fn("C"));
    // By name the listener takes only a function; native code may still leave it anything.
    signal->handlers->get(signal->handlers->length() - 1).as<OrbSignalHandler>()->listener = rt::Value("text");
    EXPECT_EQ(dispatch(), (Calls{"A", "B"}));
    EXPECT_EQ(dispatch(), (Calls{"A", "B"}));
}

TEST_F(SignalFixture, MethodValuesOfOneObjectAreOneListener) {
    auto target = rt::make<OrbBasic>();
    rt::Value obj(target);
    signal->add(rt::getField(obj, "kill"));
    EXPECT_TRUE(signal->has(rt::getField(obj, "kill")));
    EXPECT_FALSE(signal->has(rt::getField(rt::Value(rt::make<OrbBasic>()), "kill")));
    signal->remove(rt::getField(obj, "kill"));
    EXPECT_EQ(signal->handlers->length(), 0);
}

TEST_F(SignalFixture, RemoveAllClearsEntries) {
    signal->add(fn("A"));
    auto entry = signal->getHandler(fn("A"));
    signal->removeAll();
    EXPECT_EQ(signal->handlers->length(), 0);
    EXPECT_TRUE(entry->listener.isNull());
}

TEST(OrbSignal, TwoArgumentsArriveInOrderThroughTheDispatchField) {
    auto s = OrbTypedSignal::toSignal2(rt::Value());
    std::vector<int32_t> got;
    s->add(rt::Value(rt::makeFunction("l", 2, [&](std::span<const rt::Value> a) {
        got = {a[0].toInt(), a[1].toInt()};
        return rt::Value();
    })));
    s->dispatch2(640, 480);
    EXPECT_EQ(got, (std::vector<int32_t>{640, 480}));
    got.clear();
    rt::callValue(OrbTypedSignal::get_dispatch(rt::Value(s)), 1, 2);
    EXPECT_EQ(got, (std::vector<int32_t>{1, 2}));
}

TEST(OrbSignal, DispatchValueOutlivingItsSignalIsANullReference) {
    rt::Value dispatch = rt::make<OrbSignal0>()->dispatch;
    EXPECT_THROW(rt::callValue(dispatch), rt::Error);
}

}  // namespace
