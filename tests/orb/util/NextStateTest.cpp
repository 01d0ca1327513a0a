/*
 * Checks that a NextState yields a state from an instance, a class or a maker function, and that
 * InitialState turns a class into a maker. The tests call createInstance and compare object
 * identity to tell a reused state from a new one. The last test reaches the same operations
 * through the runtime's class names, without the C++ types.
 */
#include <gtest/gtest.h>

#include <array>

#include "orb/OrbSubState.h"
#include "orb/util/typeLimit/InitialState.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/Function.h"

namespace {

rt::Value maker() {
    return rt::Value(rt::makeFunction("make", 0, [](std::span<const rt::Value>) { return rt::Value(rt::make<OrbState>()); }));
}

TEST(NextStateTest, KindsAndWhatEachMakes) {
    auto state = rt::make<OrbState>();
    const NextState fromState = NextState::fromState(state);
    const NextState fromClass{rt::Value(OrbState::staticClass())};
    const NextState fromMaker = NextState::fromMaker(maker());

    EXPECT_TRUE(fromState.isInstance());
    EXPECT_FALSE(fromState.isClass());
    EXPECT_TRUE(fromClass.isClass());
    EXPECT_FALSE(fromMaker.isInstance() || fromMaker.isClass());

    // An instance is handed out itself every time; a class and a maker build a new state per call.
    EXPECT_EQ(fromState.createInstance(), state);
    EXPECT_EQ(fromState.createInstance(), state);
    for (const NextState* fresh : {&fromClass, &fromMaker}) {
        // Both results are held at once, so the second object cannot land on the first one's
        // address and the inequality proves two objects.
        auto a = fresh->createInstance();
        auto b = fresh->createInstance();
        ASSERT_TRUE(a && b);
        EXPECT_NE(a, b);
    }
    // The constructor of an instance makes new objects of its class, never the instance.
    rt::Value again = fromState.getConstructor();
    auto made = rt::callValue(again);
    EXPECT_NE(made.as<OrbState>(), state.get());
    EXPECT_EQ(made.as<OrbState>()->classInfo(), OrbState::staticClass());
    // A class that is not a state gives null.
    EXPECT_FALSE(NextState(rt::Value(OrbBasic::staticClass())).createInstance());
}

TEST(NextStateTest, NullValueRaisesNullFunctionPointer) {
    // Caught by hand because the text of the raised value matters, not just its type; FAIL leaves
    // the test if nothing is raised.
    try {
        NextState().createInstance();
        FAIL();
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.value().toString(), rt::kNullFunctionPointer);
    }
}

TEST(NextStateTest, InitialClassBecomesAMakerOfFreshStates) {
    const NextState next = InitialState::fromType(OrbState::staticClass()).toNextState();
    EXPECT_FALSE(next.isClass());
    EXPECT_FALSE(next.isInstance());
    EXPECT_NE(next.createInstance(), next.createInstance());
    rt::Value m = maker();
    // A maker passes through unchanged, whereas a class has to become a function first.
    EXPECT_TRUE(InitialState::fromMaker(m).toNextState().value == m);
}

TEST(NextStateTest, ReachableByName) {
    const rt::ClassInfo* impl = rt::ClassInfo::byName("orb.util.typeLimit._NextState.NextState_Impl_");
    ASSERT_NE(impl, nullptr);
    auto state = rt::make<OrbState>();
    EXPECT_TRUE(rt::callMethod(rt::Value(impl), "isInstance", std::array{rt::Value(state)}).toBool());
    // The integer 1 is no state, so the call by name answers null instead of raising.
    EXPECT_TRUE(rt::callMethod(rt::Value(impl), "fromState", std::array{rt::Value(1)}).isNull());
    const rt::ClassInfo* initial = rt::ClassInfo::byName("orb.util.typeLimit._NextState.InitialState_Impl_");
    ASSERT_NE(initial, nullptr);
    rt::Value next = rt::callMethod(rt::Value(initial), "toNextState", std::array{rt::Value(OrbState::staticClass())});
    EXPECT_NE(next.asFunction(), nullptr);
}

}  // namespace
