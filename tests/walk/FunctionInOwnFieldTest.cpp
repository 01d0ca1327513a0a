// Every field a script can write a function into (from the reflection: callbacks and the fields
// that take any value), on an instance of every class a script can make by name: an HScript
// function that captured the instance (directly, through a list, through a map, through a second
// function) is written into the field, the instance destroyed and let go of, while the
// interpreter that made the function lives on. The cycle instance -> field -> function -> captured
// records -> instance is then held by nothing else, and a collection of the script's cycles
// frees the instance; the same for a method of the instance read as a value, which holds it, and
// for a built-in method of a list or map holding the instance, or an iterator over such a list. A
// field whose write keeps the instance for the game (a function capturing nothing keeps it too)
// is left out. In shards that run side by side, on a running game. The same
// for the callbacks that methods store (a timer's, a tween's, a signal's listeners); and whatever
// is held from outside (a running call, the script's globals, the state, Lua's variables) keeps
// the function and all it reaches, emptying nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../hscript/ScriptFixture.h"
#include "../states/GeneratedGame.h"
#include "ClassWalk.h"
#include "backend/MusicBeatState.h"
#include "quorvex/hscript/Interp.h"
#include "runtime/ClassInfo.h"
#include "runtime/CycleCollector.h"
#include "runtime/Function.h"
#include "runtime/Weak.h"

namespace {

using quorvex::hscript::Interp;

constexpr int kShards = 4;

// How the function written into the field holds the instance it is given; the last holds nothing.
constexpr const char* kShapes[] = {"directly",          "through a list",       "through a map",
                                   "through a second function", "as its own method", "as a method of a list holding it",
                                   "as a method of a map holding it", "through a list's iterator", "not at all"};
constexpr const char* kMakers =
    "[function(o) { return function() { return o; }; },"
    " function(o) { var l = [o]; return function() { return l; }; },"
    " function(o) { var m = ['k' => o]; return function() { return m; }; },"
    " function(o) { var g = function() { return o; }; return function() { return g(); }; },"
    " function(o) { return o.destroy; },"
    " function(o) { return [o].push; },"
    " function(o) { var m = ['k' => o]; return m.get; },"
    " function(o) { var it = [o].iterator(); return function() { return it; }; },"
    " function(o) { return null; }]";

class FunctionInOwnFieldTest : public GeneratedGame, public ::testing::WithParamInterface<int> {
protected:
    rt::Ref<Interp> in = rt::make<Interp>();
    const rt::Value makers = in->execute(hscript_test::parse(kMakers).get());
    const rt::Value none = in->execute(hscript_test::parse("function() { return null; }").get());

    // The function of shape `shape` holding `instance`.
    rt::Value madeFor(size_t shape, const rt::Value& instance) const {
        const rt::Value made = rt::callValue(makers.asArray()->get(static_cast<int32_t>(shape)), instance);
        return made.isNull() ? none : made;
    }

    // Whether an instance made under the script's collector, given `before`, destroyed and let go
    // of, is freed by a collection of the script's cycles.
    template <class F>
    bool freedAfter(const rt::ClassInfo& c, F&& before) {
        return walk::freedAfterDestroy(c, in->madeContainers(), before);
    }
};

TEST_P(FunctionInOwnFieldTest, AnObjectHeldOnlyByAFunctionInItsFieldIsFreed) {
    size_t fields = 0;
    walk::forEachClassOfShard(GetParam(), kShards, [&](const rt::ClassInfo& c) {
        std::snprintf(walk::current, sizeof walk::current, "%s", c.name().c_str());
        if (!freedAfter(c, [](const rt::Value&) {})) return;
        for (const rt::Member* m : walk::ClassWalk::membersOf(c, false)) {
            if (!walk::ClassWalk::writable(*m) || walk::excluded(c.name(), m->name.str())) continue;
            std::snprintf(walk::current, sizeof walk::current, "%s.%s = function", c.name().c_str(), m->name.str().c_str());
            // Writes the function of a shape into the field: whether the write was taken.
            const auto writes = [&](size_t shape, bool& taken) {
                return [&, shape](const rt::Value& instance) {
                    try {
                        rt::setProperty(instance, m->name, madeFor(shape, instance));
                        taken = true;
                    } catch (const rt::Error&) {
                    }
                };
            };
            bool taken = false;
            if (!freedAfter(c, writes(std::size(kShapes) - 1, taken)) || !taken) continue;
            ++fields;
            for (size_t shape = 0; shape + 1 < std::size(kShapes); ++shape)
                EXPECT_TRUE(freedAfter(c, writes(shape, taken)))
                    << c.name() << "." << m->name.str() << " keeps the object after destroy, holding it " << kShapes[shape];
        }
        traces.clear();
    });
    RecordProperty("fields", std::to_string(fields));
}

INSTANTIATE_TEST_SUITE_P(Shards, FunctionInOwnFieldTest, ::testing::Range(0, kShards));

// A script with a `collect()` that collects its cycles while it runs.
class CallbackCyclesTest : public GeneratedGame {
protected:
    rt::Ref<Interp> in = rt::make<Interp>();
    CallbackCyclesTest() {
        in->setVar("collect", rt::Value(rt::makeFunction("collect", 0, [this](std::span<const rt::Value>) {
                       in->madeContainers().collect();
                       return rt::Value();
                   })));
    }
    rt::Value run(const std::string& text) {
        const rt::CycleCollector::Scope scope(in->madeContainers());
        return in->execute(hscript_test::parse(text).get());
    }
};

// A timer and signals whose callbacks captured them, once the game no longer holds them (the
// timer done) and the script let go of them. (A tween the game let go of is destroyed, which
// drops its callbacks.)
TEST_F(CallbackCyclesTest, WhatAMethodStoredCallbackCapturedIsFreed) {
    enter(rt::make<MusicBeatState>());
    const char* scripts[] = {
        "var t = new orb.util.OrbTimer(); var l = [t]; t.start(0.01, function(_) { l; }); t",
        "var s = new orb.util._OrbSignal.OrbSignal0(); var m = ['s' => s]; s.add(function() { m; }); s",
        "var s = new orb.util._OrbSignal.OrbSignal1(); s.addOnce(function(v) { s; }); s",
        "var s = new orb.util._OrbSignal.OrbSignal2(); var g = function() { return s; }; s.add(function(a, b) { g; }); s",
    };
    for (const char* text : scripts) {
        rt::Weak<rt::Object> made = run(text).rawObject();
        ASSERT_TRUE(made.get()) << text;
        frames(10);
        in->madeContainers().collect();
        EXPECT_FALSE(made.get()) << text;
    }
}

// A list, a map, or a map's iterator over itself, holding one of its own built-in methods (or the
// iterator it gave while it held itself), which the script let go of: a collection frees it.
TEST_F(CallbackCyclesTest, AContainerHoldingItsOwnMethodIsFreed) {
    const char* scripts[] = {
        "var l = []; l.push(l.push); l",
        "var l = [0]; l[0] = l.iterator(); l",
        "var m = ['k' => 0]; m.set('f', m.get); m",
        "var m = [1 => 0]; m.set(2, m.keys); m",
        "var m = ['k' => 0]; m.set('self', m); m.set('it', m.iterator()); m",
        "var b = new backend.ui.VorpaUIButton(); var l = [b]; b.onClick = l.pop; l",
    };
    for (const char* text : scripts) {
        rt::Weak<rt::Object> made = run(text).rawObject();
        ASSERT_TRUE(made.get()) << text;
        in->madeContainers().collect();
        EXPECT_FALSE(made.get()) << text;
    }
}

// A button whose `onClick` captured a list holding the button; the script let go of both. While
// something outside holds a part of the cycle (the call running the callback, the script's
// globals, the state, Lua's variables), a collection keeps all of it: the callback, collecting
// as it runs, still finds the list holding the button. Once that holder lets go, the cycle is freed.
TEST_F(CallbackCyclesTest, WhatIsHeldFromOutsideKeepsTheCallbackAndAllItReaches) {
    enum class Holder { RunningCall, Global, State, LuaVariables };
    const rt::Ref<MusicBeatState> state = enter(rt::make<MusicBeatState>());
    const rt::Name onClick("onClick");
    for (const Holder holder : {Holder::RunningCall, Holder::Global, Holder::State, Holder::LuaVariables}) {
        SCOPED_TRACE(static_cast<int>(holder));
        rt::Weak<rt::Object> button;
        {
            const rt::Value made = run(
                "var b = new backend.ui.VorpaUIButton(); var l = [b];"
                " b.onClick = function() { collect(); return l.length == 1 && l[0] == b && b.onClick != null; };"
                " [b, l]");
            const rt::Value b = made.asArray()->get(0), list = made.asArray()->get(1);
            button = b.rawObject();
            if (holder == Holder::Global) in->setVar("kept", rt::getProperty(b, onClick));
            if (holder == Holder::State) state->add(b.as<OrbBasic>());
            if (holder == Holder::LuaVariables) MusicBeatState::getVariables()->set("list", list);
            made.asArray()->items.clear();
        }
        // The running call alone holds the callback while it collects.
        if (holder != Holder::RunningCall) in->madeContainers().collect();
        ASSERT_TRUE(button.get());
        EXPECT_EQ(rt::callValue(rt::getProperty(rt::Value(button.get()), onClick)).toString(), "true");
        in->setVar("kept", rt::Value());
        if (holder == Holder::State) state->remove(rt::Value(button.get()).as<OrbBasic>(), true);
        MusicBeatState::getVariables()->remove("list");
        in->madeContainers().collect();
        EXPECT_FALSE(button.get());
    }
}

// A button whose `onClick` is its own `kill`, read as a value; the script let go of the button.
// While something outside holds the method or the button (a local of the running call, the
// script's globals, the state), a collection keeps both and the method still kills the button.
// Once that holder lets go, the cycle is freed.
TEST_F(CallbackCyclesTest, WhatIsHeldFromOutsideKeepsAMethodInItsReceiversField) {
    enum class Holder { RunningCall, Global, State };
    const rt::Ref<MusicBeatState> state = enter(rt::make<MusicBeatState>());
    const rt::Name onClick("onClick");
    for (const Holder holder : {Holder::RunningCall, Holder::Global, Holder::State}) {
        SCOPED_TRACE(static_cast<int>(holder));
        rt::Weak<OrbBasic> button;
        {
            // The running call alone holds the method while it collects.
            const rt::Value made = run(
                "var b = new backend.ui.VorpaUIButton(); var kill = b.kill; b.onClick = kill; var w = [b];"
                " b = null; collect(); kill(); w");
            button = made.asArray()->get(0).as<OrbBasic>();
            EXPECT_FALSE(button->alive);
            button->revive();
            if (holder == Holder::Global) in->setVar("kept", rt::getProperty(rt::Value(button.get()), onClick));
            if (holder == Holder::State) state->add(button.get());
            made.asArray()->items.clear();
        }
        in->madeContainers().collect();
        if (holder != Holder::RunningCall) {
            ASSERT_TRUE(button.get());
            rt::callValue(rt::getProperty(rt::Value(button.get()), onClick));
            EXPECT_FALSE(button->alive);
        }
        in->setVar("kept", rt::Value());
        if (holder == Holder::State) state->remove(button.get(), true);
        in->madeContainers().collect();
        EXPECT_FALSE(button.get());
    }
}

}  // namespace
