#include <gtest/gtest.h>

#include "orb/util/typeLimit/InitialState.h"
#include "runtime/Error.h"
#include "runtime/Function.h"

namespace {

rt::Value stateClass() { return rt::Value(OrbState::staticClass()); }

TEST(NextState, InstanceIsHandedOutItself) {
    auto state = rt::make<OrbState>();
    rt::Value next = NextState::fromState(rt::Value(state));
    EXPECT_EQ(NextState::createInstance(next), state);
    EXPECT_EQ(NextState::createInstance(next), state);
    rt::Value maker = NextState::getConstructor(next);
    auto made = rt::callValue(maker).as<OrbState>();
    ASSERT_TRUE(made);
    EXPECT_NE(made, state.get());
    EXPECT_TRUE(NextState::fromState(rt::Value(3)).isNull());
}

TEST(NextState, ClassBuildsAFreshStateEachTime) {
    auto a = NextState::createInstance(stateClass());
    auto b = NextState::createInstance(stateClass());
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_FALSE(NextState::createInstance(rt::Value(OrbBasic::staticClass())));  // not a state
}

TEST(NextState, InitialClassBecomesAMaker) {
    rt::Value next = InitialState::toNextState(InitialState::fromType(stateClass()));
    EXPECT_FALSE(NextState::isClass(next));
    EXPECT_FALSE(NextState::isInstance(next));
    auto a = NextState::createInstance(next), b = NextState::createInstance(next);
    EXPECT_TRUE(a && b && a != b);
    EXPECT_TRUE(InitialState::fromType(rt::Value(1)).isNull());
}

TEST(NextState, MakerResultsAndNull) {
    auto state = rt::make<OrbState>();
    rt::Value maker(rt::makeFunction("m", 0, [&](auto) { return rt::Value(state); }));
    EXPECT_EQ(NextState::createInstance(NextState::fromMaker(maker)), state);
    EXPECT_EQ(NextState::getConstructor(maker), maker);
    rt::Value notState(rt::makeFunction("m", 0, [](auto) { return rt::Value(5); }));
    EXPECT_FALSE(NextState::createInstance(notState));
    try {
        NextState::createInstance(rt::Value());
        ADD_FAILURE();
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.value().toString(), "Null Function Pointer");
    }
}

}  // namespace
